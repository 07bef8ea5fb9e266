#include "logs/HistoryDbReader.h"

#include <sqlite3.h>

#include "logs/PrivateDatabaseCopy.h"
#include "logs/ProfileLocator.h"

namespace {

// A path of kMaxPath UTF-16 units takes at most three UTF-8 bytes per unit.
constexpr int kUtf8PathSize = kMaxPath * 3;

const char kCallMembersQuery[] =
    "SELECT id, call_name, identity, dispname, call_duration, type, status from CallMembers";
const char kTransfersQuery[] = "SELECT id, type, partner_handle, partner_dispname, status, starttime, "
                               "finishtime, filepath, filesize from Transfers";
const char kMessagesQuery[] = "SELECT id, timestamp, author, from_dispname, body_xml, dialog_partner, "
                              "chatname from Messages WHERE chatmsg_type = 3";

// Client's codes in the type columns.
constexpr int kCallTypeIncoming = 1;
constexpr int kCallTypeOutgoing = 2;
constexpr int kTransferTypeReceive = 1;
constexpr int kTransferTypeSend = 2;

const char* Text(sqlite3_stmt* row, int column) {
    return reinterpret_cast<const char*>(sqlite3_column_text(row, column));
}

uint32_t Unsigned(sqlite3_stmt* row, int column) {
    return static_cast<uint32_t>(sqlite3_column_int(row, column));
}

void ReadCallMember(sqlite3_stmt* row, LogItem& item) {
    item.id = Unsigned(row, 0);
    item.actionTime = CallNameTime(Text(row, 1));
    item.userName = Text(row, 2);
    item.displayName = Text(row, 3);
    item.duration = Unsigned(row, 4);
    int type = sqlite3_column_int(row, 5);
    if (type == kCallTypeIncoming)
        item.actionType = IncomingCall;
    else if (type == kCallTypeOutgoing)
        item.actionType = OutgoingCall;
}

void ReadTransfer(sqlite3_stmt* row, LogItem& item) {
    item.id = Unsigned(row, 0);
    int type = sqlite3_column_int(row, 1);
    if (type == kTransferTypeReceive)
        item.actionType = ReceiveFile;
    else if (type == kTransferTypeSend)
        item.actionType = SendFile;
    item.userName = Text(row, 2);
    item.displayName = Text(row, 3);
    item.actionTime = UnixTimeToFileTime(Unsigned(row, 5));
    item.fileName = Text(row, 7);
    item.fileSize = sqlite3_column_int(row, 8);
}

void ReadMessage(sqlite3_stmt* row, LogItem& item) {
    item.id = Unsigned(row, 0);
    item.actionType = ChatMessage;
    item.actionTime = UnixTimeToFileTime(Unsigned(row, 1));
    item.userName = Text(row, 2);
    item.displayName = Text(row, 3);
    item.chatMessage = Text(row, 4);
    item.chatId = Text(row, 6);
}

enum QueryResult { QueryRead, QueryTableMissing, QueryFailed };

// A query that cannot be prepared because a table or column is missing delivers nothing, and the
// others still run. Any other failure (a file that is not a database or is damaged, a lock held
// past the busy time-out) means the history could not be read, with the rows delivered so far kept.
QueryResult RunQuery(sqlite3* db, const char* query, void (*readRow)(sqlite3_stmt*, LogItem&),
                     LogSink& sink) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare(db, query, -1, &statement, nullptr);
    if (!statement)
        return rc == SQLITE_ERROR ? QueryTableMissing : QueryFailed;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        LogItem item;
        ClearLogItem(item);
        item.sourceKind = Database;
        readRow(statement, item);
        sink.ReceiveItem(item);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? QueryRead : QueryFailed;
}

QueryResult ReadCallMembers(sqlite3* db, LogSink& sink) {
    return RunQuery(db, kCallMembersQuery, ReadCallMember, sink);
}

QueryResult ReadTransfers(sqlite3* db, LogSink& sink) {
    return RunQuery(db, kTransfersQuery, ReadTransfer, sink);
}

QueryResult ReadMessages(sqlite3* db, LogSink& sink) {
    return RunQuery(db, kMessagesQuery, ReadMessage, sink);
}

// The client writing its database holds a lock for a moment: a busy database is retried this
// long before it counts as unreadable.
constexpr int kBusyTimeoutMs = 2000;

bool ReadOpenDatabase(LogSink& sink, const wchar_t* path) {
    char utf8Path[kUtf8PathSize];
    if (WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8Path, kUtf8PathSize, nullptr, nullptr) == 0)
        return false;
    // Read-only: the profile belongs to the client. Nothing is created when the file has gone
    // since the loader saw it, and a journal the client left behind is never rolled back by us.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(utf8Path, &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Each query stands on its own: a missing table does not keep the others from being read. A
    // database without any of the three tables (an empty file reads as one) holds no history.
    QueryResult results[] = {ReadCallMembers(db, sink), ReadTransfers(db, sink), ReadMessages(db, sink)};
    sqlite3_close(db);
    int missing = 0;
    for (QueryResult result : results) {
        if (result == QueryFailed)
            return false;
        if (result == QueryTableMissing)
            missing++;
    }
    return missing < 3;
}

} // namespace

void ReadDatabase(LogSink& sink, const wchar_t* path) {
    bool read;
    if (NeedsPrivateCopy(path)) {
        // SQLite would create or change the -shm beside a WAL database, even for reading.
        PrivateDatabaseCopy copy;
        read = MakePrivateDatabaseCopy(path, copy) && ReadOpenDatabase(sink, copy.databasePath);
        RemovePrivateDatabaseCopy(copy);
    } else {
        read = ReadOpenDatabase(sink, path);
    }
    if (!read)
        CountUnreadableSource(sink, path);
}
