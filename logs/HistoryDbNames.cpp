#include "logs/HistoryDbNames.h"

namespace {

// Hands each row's two texts to the sink; a statement that cannot be prepared (no such table or
// column in this client's schema) hands nothing.
template <typename Hand> void ReadPairs(sqlite3* db, const char* query, Hand hand) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        hand(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
             reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
    }
    sqlite3_finalize(statement);
}

} // namespace

void ReadHistoryNames(sqlite3* db, LogSink& sink) {
    ReadPairs(db, "SELECT skypename, '' FROM Accounts WHERE skypename <> '' ORDER BY id LIMIT 1",
              [&](const char* owner, const char*) { sink.ReceiveOwner(owner); });
    auto name = [&](const char* key, const char* text) { sink.ReceiveConversationName(key, text); };
    // The first name kept for a key wins: a group's topic before its display name, which the
    // client often makes of the members' names.
    ReadPairs(db, "SELECT name, topic FROM Chats WHERE topic <> ''", name);
    ReadPairs(db, "SELECT identity, given_displayname FROM Conversations WHERE given_displayname <> ''", name);
    ReadPairs(db, "SELECT identity, displayname FROM Conversations WHERE displayname <> ''", name);
    ReadPairs(db, "SELECT skypename, displayname FROM Contacts WHERE displayname <> ''", name);
    ReadPairs(db, "SELECT skypename, fullname FROM Contacts WHERE fullname <> ''", name);
}
