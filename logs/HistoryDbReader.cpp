#include "logs/HistoryDbReader.h"

#include <sqlite3.h>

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

// A query that cannot be prepared (missing table or column, a locked file) delivers nothing; a
// step that fails or reports busy ends it with the rows delivered so far.
void RunQuery(sqlite3* db, const char* query, void (*readRow)(sqlite3_stmt*, LogItem&), LogSink& sink) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare(db, query, -1, &statement, nullptr);
    if (!statement)
        return;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        LogItem item;
        ClearLogItem(item);
        item.sourceKind = Database;
        readRow(statement, item);
        sink.ReceiveItem(item);
    }
    sqlite3_finalize(statement);
}

void ReadCallMembers(sqlite3* db, LogSink& sink) {
    RunQuery(db, kCallMembersQuery, ReadCallMember, sink);
}

void ReadTransfers(sqlite3* db, LogSink& sink) {
    RunQuery(db, kTransfersQuery, ReadTransfer, sink);
}

void ReadMessages(sqlite3* db, LogSink& sink) {
    RunQuery(db, kMessagesQuery, ReadMessage, sink);
}

} // namespace

void ReadDatabase(LogSink& sink, const wchar_t* path) {
    char utf8Path[kUtf8PathSize];
    if (WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8Path, kUtf8PathSize, nullptr, nullptr) == 0)
        return;
    // Read-only: the profile belongs to the client. Nothing is created when the file has gone
    // since the loader saw it, and a journal the client left behind is never rolled back by us.
    sqlite3* db = nullptr;
    sqlite3_open_v2(utf8Path, &db, SQLITE_OPEN_READONLY, nullptr);
    if (!db)
        return;
    // Each query stands on its own: a missing table does not keep the others from being read.
    ReadCallMembers(db, sink);
    ReadTransfers(db, sink);
    ReadMessages(db, sink);
    sqlite3_close(db);
}
