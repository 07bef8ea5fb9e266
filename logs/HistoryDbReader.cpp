#include "logs/HistoryDbReader.h"
#include "logs/HistoryDbNames.h"

#include <windows.h>

#include <sqlite3.h>

#include <cstring>
#include <initializer_list>

#include "common/TextBuffer.h"
#include "logs/LongPath.h"
#include "logs/ReadOnlyWalVfs.h"

namespace {

// A path of kLongPathSize UTF-16 units takes at most three UTF-8 bytes per unit.
constexpr int kUtf8PathSize = kLongPathSize * 3;
constexpr int kQuerySize = 512;
constexpr int kMaxQueryColumns = 9;

// The columns each query reads, in the order the row readers take them. Clients of different
// ages have different columns: one that a table lacks is read as NULL, so its rows stay.
struct TableQuery {
    const char* table;
    const char* columns[kMaxQueryColumns];
    // Rows are kept where it equals filterValue; null: every row. A table without the column has
    // nothing to tell its rows apart by and keeps every one of them as the query's kind.
    const char* filterColumn;
    int filterValue;
    // The column whose value alone tells a row's kind, or null. Without it no row can be shown for
    // what it is, so a table that lacks it is read as damaged rather than as empty.
    const char* kindColumn;
};

const TableQuery kCallMembersQuery = {
    "CallMembers",
    {"id", "call_name", "identity", "dispname", "call_duration", "type", "status"},
    nullptr,
    0,
    "type"};
const TableQuery kTransfersQuery = {"Transfers",
                                    {"id", "type", "partner_handle", "partner_dispname", "status",
                                     "starttime", "finishtime", "filepath", "filesize"},
                                    nullptr,
                                    0,
                                    "type"};
const TableQuery kMessagesQuery = {
    "Messages",
    {"id", "timestamp", "author", "from_dispname", "body_xml", "dialog_partner", "chatname"},
    "chatmsg_type",
    3,
    nullptr};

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

enum QueryResult { QueryRead, QueryTableMissing, QueryKindMissing, QueryFailed };

// Appends within the query buffer; false when it would not fit.
bool Append(char (&query)[kQuerySize], size_t& length, const char* text) {
    size_t add = strlen(text);
    if (length + add >= sizeof(query))
        return false;
    memcpy(query + length, text, add + 1);
    length += add;
    return true;
}

bool HasColumn(sqlite3_stmt* everything, const char* name) {
    int count = sqlite3_column_count(everything);
    for (int i = 0; i < count; i++) {
        const char* column = sqlite3_column_name(everything, i);
        if (column && sqlite3_stricmp(column, name) == 0)
            return true;
    }
    return false;
}

// The SELECT of the columns the table has, NULL in place of the others. The table's own columns
// come from a statement over all of them, which is only prepared, never run.
QueryResult BuildQuery(sqlite3* db, const TableQuery& wanted, char (&query)[kQuerySize]) {
    char all[kQuerySize];
    size_t length = 0;
    if (!Append(all, length, "SELECT * FROM ") || !Append(all, length, wanted.table))
        return QueryFailed;
    sqlite3_stmt* everything = nullptr;
    int rc = sqlite3_prepare(db, all, -1, &everything, nullptr);
    if (!everything)
        return rc == SQLITE_ERROR ? QueryTableMissing : QueryFailed;
    if (wanted.kindColumn && !HasColumn(everything, wanted.kindColumn)) {
        sqlite3_finalize(everything);
        return QueryKindMissing;
    }
    length = 0;
    bool fits = Append(query, length, "SELECT ");
    for (int i = 0; i < kMaxQueryColumns && wanted.columns[i] && fits; i++) {
        const char* column = HasColumn(everything, wanted.columns[i]) ? wanted.columns[i] : "NULL";
        fits = (i == 0 || Append(query, length, ", ")) && Append(query, length, column);
    }
    fits = fits && Append(query, length, " FROM ") && Append(query, length, wanted.table);
    if (fits && wanted.filterColumn && HasColumn(everything, wanted.filterColumn)) {
        char value[16];
        sqlite3_snprintf(sizeof(value), value, " = %d", wanted.filterValue);
        fits = Append(query, length, " WHERE ") && Append(query, length, wanted.filterColumn) &&
               Append(query, length, value);
    }
    sqlite3_finalize(everything);
    return fits ? QueryRead : QueryFailed;
}

// A missing table delivers nothing, and the others still run. Any other failure (a file that is
// not a database or is damaged, a lock held past the busy time) means the history could not be
// read, with the rows delivered so far kept.
QueryResult RunQuery(sqlite3* db, const TableQuery& wanted, void (*readRow)(sqlite3_stmt*, LogItem&),
                     LogSink& sink) {
    char query[kQuerySize];
    QueryResult built = BuildQuery(db, wanted, query);
    if (built != QueryRead)
        return built;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare(db, query, -1, &statement, nullptr);
    if (!statement)
        return QueryFailed;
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
// long in all, over every statement of the load, before it counts as unreadable.
constexpr DWORD kBusyTimeoutMs = 2000;
// SQLite's own steps between tries, in milliseconds.
const DWORD kBusyDelaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
constexpr int kBusyDelayCount = sizeof(kBusyDelaysMs) / sizeof(kBusyDelaysMs[0]);

struct BusyBudget {
    DWORD waitedMs = 0;
};

// SQLite's busy time-out counts afresh for every statement, and a load prepares several, each
// of which may meet the lock more than once: one budget for the whole load keeps the wait at two
// seconds however many there are.
int WaitWhileBusy(void* context, int count) {
    auto* budget = static_cast<BusyBudget*>(context);
    if (budget->waitedMs >= kBusyTimeoutMs)
        return 0;
    DWORD delay = kBusyDelaysMs[count < kBusyDelayCount ? count : kBusyDelayCount - 1];
    DWORD left = kBusyTimeoutMs - budget->waitedMs;
    if (delay > left)
        delay = left;
    DWORD start = GetTickCount();
    Sleep(delay);
    DWORD slept = GetTickCount() - start;
    budget->waitedMs += slept > delay ? slept : delay;
    return 1;
}

// Whether another process holds the file so that no reader may open it. SQLite would retry such
// an open for over a second on its own; it is no lock that passes in a moment.
bool HeldExclusively(const wchar_t* longPath) {
    HANDLE file = CreateFileW(longPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// Appends the ASCII names "Table.column" of a table's kind column.
bool AppendKindColumn(TextBuffer& names, const TableQuery& query) {
    wchar_t name[kQuerySize];
    int length = 0;
    for (const char* part : {query.table, ".", query.kindColumn}) {
        for (const char* c = part; *c && length + 1 < kQuerySize; c++)
            name[length++] = static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    name[length] = L'\0';
    return (names.Length() == 0 || names.Append(L", ")) && names.Append(name);
}

// lacking receives the names of the kind columns that a table lacks ("CallMembers.type").
bool ReadOpenDatabase(LogSink& sink, const wchar_t* path, TextBuffer& lacking) {
    wchar_t longPath[kLongPathSize];
    if (!MakeLongPath(longPath, path) || HeldExclusively(longPath))
        return false;
    char utf8Path[kUtf8PathSize];
    if (WideCharToMultiByte(CP_UTF8, 0, longPath, -1, utf8Path, kUtf8PathSize, nullptr, nullptr) == 0)
        return false;
    // Read-only: the profile belongs to the client. Nothing is created when the file has gone
    // since the loader saw it, a journal the client left behind is never rolled back by us, and a
    // WAL database is read in place (ReadOnlyWalVfs) without a -shm.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(utf8Path, &db, SQLITE_OPEN_READONLY, ReadOnlyWalVfsName());
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // Closing would otherwise try to checkpoint the -wal into the database.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    BusyBudget budget;
    sqlite3_busy_handler(db, WaitWhileBusy, &budget);
    // Each query stands on its own: a missing table does not keep the others from being read. A
    // database without any of the three tables (an empty file reads as one) holds no history.
    QueryResult results[] = {ReadCallMembers(db, sink), ReadTransfers(db, sink), ReadMessages(db, sink)};
    const TableQuery* queries[] = {&kCallMembersQuery, &kTransfersQuery, &kMessagesQuery};
    ReadHistoryNames(db, sink);
    sqlite3_close(db);
    int missing = 0;
    for (int i = 0; i < 3; i++) {
        if (results[i] == QueryFailed)
            return false;
        if (results[i] == QueryTableMissing)
            missing++;
        if (results[i] == QueryKindMissing && !AppendKindColumn(lacking, *queries[i]))
            return false;
    }
    return missing < 3;
}

} // namespace

// A table without its kind column gave none of its rows: the database counts as a source that
// could not be read, named with the columns it lacks.
void ReadDatabase(LogSink& sink, const wchar_t* path) {
    TextBuffer lacking;
    if (!ReadOpenDatabase(sink, path, lacking)) {
        CountUnreadableSource(sink, path);
    } else if (lacking.Length() > 0) {
        TextBuffer named;
        bool ok =
            named.Append(path) && named.Append(L" (") && named.Append(lacking.text) && named.Append(L")");
        CountUnreadableSource(sink, ok ? named.text : path);
        named.Free();
    }
    lacking.Free();
}
