// Builds a main.db for tests through SQLite, with the client's own table and column names, then
// runs the caller's SQL in it (usually INSERTs):
//     ASSERT_TRUE(BuildMainDb(folder.File(L"main.db"),
//                             "INSERT INTO Messages (id, timestamp, author, chatmsg_type, body_xml)"
//                             " VALUES (1, 1372107433, 'alice', 3, 'hi');"));
// An SQL error fails the calling test with SQLite's message and returns false.
#pragma once

#include <string>

// The client's tables, with the columns the program reads and a few of the others around them
// (Transfers.filesize is TEXT, as the client stores it).
extern const char kCallMembersTableSql[];
extern const char kTransfersTableSql[];
extern const char kMessagesTableSql[];

// Replaces any file at path with a new database holding the three tables, then runs sql.
bool BuildMainDb(const std::wstring& path, const std::string& sql);
// The same without the client's tables: only sql runs (for databases that lack a table).
bool BuildDatabase(const std::wstring& path, const std::string& sql);
