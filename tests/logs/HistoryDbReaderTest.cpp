// Reading main.db: the column mapping of the three queries, what a damaged or partial database
// gives, and that the profile is never written.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "common/StringList.h"
#include "logs/HistoryDbReader.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestFolder.h"

namespace {

// unreadable: 1 when the database is expected to count as a source that could not be read.
std::vector<std::string> Read(const std::wstring& path, int unreadable = 0) {
    RecordingSink sink;
    sink.lockedFileCount = 3;
    ReadDatabase(sink, path.c_str());
    EXPECT_EQ(sink.lockedFileCount, 3 + unreadable); // the reader adds to the loader's count
    std::vector<std::string> described;
    for (const RecordedItem& item : sink.items)
        described.push_back(Describe(item));
    return described;
}

struct RowCase {
    const char* sql;
    const char* expected; // Describe() of the one item; empty when nothing is delivered
};

void CheckRows(const RowCase* cases, size_t count) {
    TestFolder folder;
    for (size_t i = 0; i < count; ++i) {
        std::wstring path = folder.File(L"main.db");
        ASSERT_TRUE(BuildMainDb(path, cases[i].sql)) << cases[i].sql;
        std::vector<std::string> items = Read(path);
        std::string got = items.empty() ? "" : items[0];
        EXPECT_LE(items.size(), 1u) << cases[i].sql;
        EXPECT_EQ(got, cases[i].expected) << cases[i].sql;
    }
}

TEST(HistoryDbReader, CallMembers) {
    const RowCase cases[] = {
        {"INSERT INTO CallMembers (id, call_name, identity, dispname, call_duration, type, status)"
         " VALUES (4, '1-1372107433', 'echo123', 'Echo / Sound Test Service', 33, 2, 13);",
         "id=4 type=2 time=1372107433 user=echo123 display=Echo / Sound Test Service duration=33"},
        {"INSERT INTO CallMembers (id, call_name, identity, type) VALUES (5, '1-100', 'bob', 1);",
         "id=5 type=1 time=100 user=bob"},
        {"INSERT INTO CallMembers (id, call_name, identity, type) VALUES (6, '1-100', 'bob', 3);",
         "id=6 time=100 user=bob"},
        {"INSERT INTO CallMembers (id, identity, type) VALUES (7, 'bob', NULL);", "id=7 user=bob"},
        {"INSERT INTO CallMembers (id, call_name, type) VALUES (8, '1-', 1);", "id=8 type=1"},
        {"INSERT INTO CallMembers (id, call_name, type) VALUES (8, '', 1);", "id=8 type=1"},
        {"INSERT INTO CallMembers (id, call_name, type) VALUES (8, '1-x', 1);", "id=8 type=1 time=0"},
        {"INSERT INTO CallMembers (id, call_name, type) VALUES (8, '1- -1', 1);",
         "id=8 type=1 time=4294967295"},
        {"INSERT INTO CallMembers (id, call_name, type) VALUES (8, 'ab3000000000xyz', 1);",
         "id=8 type=1 time=3000000000"},
        {"INSERT INTO CallMembers (id, call_name, type) VALUES (8, 1372107433, 1);",
         "id=8 type=1 time=72107433"},
        {"INSERT INTO CallMembers (id, call_duration, type) VALUES (9, '42 s', '2');",
         "id=9 type=2 duration=42"},
    };
    CheckRows(cases, sizeof cases / sizeof cases[0]);
}

TEST(HistoryDbReader, Transfers) {
    const RowCase cases[] = {
        {"INSERT INTO Transfers (id, type, partner_handle, partner_dispname, status, starttime, finishtime,"
         " filepath, filesize) VALUES (2, 2, 'alice', 'Alice 张', 8, 1372107433, 0, 'C:\\photo.jpg', "
         "'69986');",
         "id=2 type=4 time=1372107433 user=alice display=Alice 张 file=C:\\photo.jpg size=69986"},
        {"INSERT INTO Transfers (id, type, filepath) VALUES (3, 1, 'a.txt');",
         "id=3 type=5 time=0 file=a.txt"},
        {"INSERT INTO Transfers (id, type, filepath) VALUES (4, 6, 'a.txt');", "id=4 time=0 file=a.txt"},
        {"INSERT INTO Transfers (id, type, starttime, filesize) VALUES (5, 1, -1, '3000000000');",
         "id=5 type=5 time=4294967295 size=-1294967296"},
        {"INSERT INTO Transfers (id, type, filesize) VALUES (6, 1, NULL);", "id=6 type=5 time=0"},
    };
    CheckRows(cases, sizeof cases / sizeof cases[0]);
}

TEST(HistoryDbReader, Messages) {
    const RowCase cases[] = {
        {"INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, dialog_partner, chatname,"
         " chatmsg_type) VALUES (10, 1372107433, 'test.acc1', 'Test 账户', "
         "'I&apos;m <ss type=\"smile\">:)</ss> 😀', 'test.acc2', '#test.acc2001/$*T;189', 3);",
         "id=10 type=3 time=1372107433 user=test.acc1 display=Test 账户 chat=#test.acc2001/$*T;189"
         " message=I&apos;m <ss type=\"smile\">:)</ss> 😀"},
        {"INSERT INTO Messages (id, timestamp, chatmsg_type) VALUES (11, 5, 3);", "id=11 type=3 time=5"},
        {"INSERT INTO Messages (id, timestamp, body_xml, chatmsg_type) VALUES (12, 5, 'x', 1);", ""},
        {"INSERT INTO Messages (id, timestamp, body_xml, chatmsg_type) VALUES (13, 5, 'x', NULL);", ""},
        {"INSERT INTO Messages (id, timestamp, body_xml, chatmsg_type) VALUES (14, 5, 'x', 7);", ""},
    };
    CheckRows(cases, sizeof cases / sizeof cases[0]);
}

TEST(HistoryDbReader, QueriesRunInOrderAndEachStandsAlone) {
    const std::string calls = "INSERT INTO CallMembers (id, type) VALUES (1, 1), (2, 3);";
    const std::string transfers = "INSERT INTO Transfers (id, type) VALUES (3, 2);";
    const std::string messages = "INSERT INTO Messages (id, chatmsg_type) VALUES (4, 3); INSERT INTO "
                                 "Messages (id, chatmsg_type) VALUES (5, 3);";
    const struct {
        const char* what;
        std::string sql;
        std::vector<std::string> expected;
    } cases[] = {
        {"all three tables",
         std::string(kCallMembersTableSql) + kTransfersTableSql + kMessagesTableSql + calls + transfers +
             messages,
         {"id=1 type=1", "id=2", "id=3 type=4 time=0", "id=4 type=3 time=0", "id=5 type=3 time=0"}},
        {"no Transfers table",
         std::string(kCallMembersTableSql) + kMessagesTableSql + calls + messages,
         {"id=1 type=1", "id=2", "id=4 type=3 time=0", "id=5 type=3 time=0"}},
        {"no CallMembers table",
         std::string(kTransfersTableSql) + kMessagesTableSql + transfers + messages,
         {"id=3 type=4 time=0", "id=4 type=3 time=0", "id=5 type=3 time=0"}},
        {"Messages without chatmsg_type",
         std::string(kCallMembersTableSql) + calls +
             "CREATE TABLE Messages (id INTEGER, body_xml TEXT); INSERT INTO Messages VALUES (6, 'x');",
         {"id=1 type=1", "id=2", "id=6 type=3 time=0 message=x"}},
        {"none of the tables", "CREATE TABLE Contacts (id INTEGER);", {}},
    };
    TestFolder folder;
    for (const auto& c : cases) {
        ASSERT_TRUE(BuildDatabase(folder.File(L"main.db"), c.sql)) << c.what;
        // A database without any of the client's tables holds no history: it counts as unreadable.
        EXPECT_EQ(Read(folder.File(L"main.db"), c.expected.empty() ? 1 : 0), c.expected) << c.what;
    }
}

// Clients of other ages lack some of the columns read: those read as NULL and every row stays.
TEST(HistoryDbReader, MissingColumnsReadAsNull) {
    const struct {
        const char* what;
        std::string sql;
        std::vector<std::string> expected;
    } cases[] = {
        {"Messages without body_xml",
         "CREATE TABLE Messages (id INTEGER, timestamp INTEGER, author TEXT, from_dispname TEXT,"
         " dialog_partner TEXT, chatname TEXT, chatmsg_type INTEGER);"
         "INSERT INTO Messages (id, timestamp, author, chatname, chatmsg_type) VALUES (1, 5, 'ann', '#c', 3),"
         " (2, 6, 'bob', '#c', 3), (3, 7, 'sys', '#c', 4);",
         {"id=1 type=3 time=5 user=ann chat=#c", "id=2 type=3 time=6 user=bob chat=#c"}},
        {"Messages without dialog_partner",
         "CREATE TABLE Messages (id INTEGER, timestamp INTEGER, author TEXT, from_dispname TEXT,"
         " body_xml TEXT, chatname TEXT, chatmsg_type INTEGER);"
         "INSERT INTO Messages (id, timestamp, author, body_xml, chatmsg_type) VALUES (1, 5, 'ann', 'hi', "
         "3);",
         {"id=1 type=3 time=5 user=ann message=hi"}},
        {"MESSAGES with columns in another case and order",
         "CREATE TABLE MESSAGES (CHATMSG_TYPE INTEGER, Body_Xml TEXT, ID INTEGER);"
         "INSERT INTO Messages (id, body_xml, chatmsg_type) VALUES (9, 'hi', 3);",
         {"id=9 type=3 time=0 message=hi"}},
        {"CallMembers without call_name and Transfers with only id and type",
         "CREATE TABLE CallMembers (id INTEGER, identity TEXT, type INTEGER);"
         "CREATE TABLE Transfers (id INTEGER, type INTEGER);"
         "INSERT INTO CallMembers (id, identity, type) VALUES (1, 'bob', 2);"
         "INSERT INTO Transfers (id, type) VALUES (2, 1);",
         {"id=1 type=2 user=bob", "id=2 type=5 time=0"}},
    };
    TestFolder folder;
    for (const auto& c : cases) {
        ASSERT_TRUE(BuildDatabase(folder.File(L"main.db"), c.sql)) << c.what;
        EXPECT_EQ(Read(folder.File(L"main.db")), c.expected) << c.what;
    }
}

// The column that tells a row's kind: a Messages table without it holds chat messages, while
// calls and transfers without it cannot be shown for what they are, so the database is named as
// unreadable with the columns it lacks instead of losing those rows quietly.
TEST(HistoryDbReader, TablesWithoutTheirKindColumn) {
    const struct {
        const char* what;
        std::string sql;
        std::vector<std::string> expected;
        const wchar_t* lacking; // the name's suffix; null: the database counts as read
    } cases[] = {
        {"Messages without chatmsg_type",
         "CREATE TABLE Messages (id INTEGER, timestamp INTEGER, author TEXT, body_xml TEXT, chatname TEXT);"
         "INSERT INTO Messages VALUES (1, 5, 'ann', 'hi', '#c'), (2, 6, 'bob', NULL, '#c');",
         {"id=1 type=3 time=5 user=ann chat=#c message=hi", "id=2 type=3 time=6 user=bob chat=#c"},
         nullptr},
        {"CallMembers without type",
         std::string(kMessagesTableSql) +
             "CREATE TABLE CallMembers (id INTEGER, call_name TEXT, identity TEXT, call_duration INTEGER);"
             "INSERT INTO CallMembers VALUES (1, '1-100', 'bob', 5);"
             "INSERT INTO Messages (id, chatmsg_type) VALUES (2, 3);",
         {"id=2 type=3 time=0"},
         L" (CallMembers.type)"},
        {"Transfers without type",
         "CREATE TABLE Transfers (id INTEGER, partner_handle TEXT, filepath TEXT);"
         "INSERT INTO Transfers VALUES (1, 'bob', 'a.txt');",
         {},
         L" (Transfers.type)"},
        {"both without type, Messages without chatmsg_type",
         "CREATE TABLE CallMembers (id INTEGER); CREATE TABLE Transfers (id INTEGER);"
         "CREATE TABLE Messages (id INTEGER); INSERT INTO CallMembers VALUES (1); INSERT INTO Transfers"
         " VALUES (2); INSERT INTO Messages VALUES (3);",
         {"id=3 type=3 time=0"},
         L" (CallMembers.type, Transfers.type)"},
        {"an empty CallMembers without type",
         std::string(kMessagesTableSql) + "CREATE TABLE CallMembers (id INTEGER, identity TEXT);",
         {},
         L" (CallMembers.type)"},
    };
    TestFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring path = folder.File(L"main.db");
        ASSERT_TRUE(BuildDatabase(path, c.sql));
        RecordingSink sink;
        StringList unreadable;
        sink.unreadableSources = &unreadable;
        ReadDatabase(sink, path.c_str());
        std::vector<std::string> items;
        for (const RecordedItem& item : sink.items)
            items.push_back(Describe(item));
        EXPECT_EQ(c.expected, items);
        EXPECT_EQ(c.lacking ? 1 : 0, sink.lockedFileCount);
        ASSERT_EQ(c.lacking ? 1 : 0, unreadable.count);
        if (c.lacking) {
            EXPECT_EQ(path + c.lacking, std::wstring(unreadable.Get(0)));
        }
        unreadable.Clear();
    }
}

TEST(HistoryDbReader, FilesThatAreNoDatabaseGiveNothing) {
    TestFolder folder;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"text file", "hello, this is not a database at all, but long enough to have a header"},
        {"cut SQLite header", std::string("SQLite format 3\0", 16) + std::string(20, '\x01')},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(folder.Write(L"main.db", c.bytes));
        EXPECT_TRUE(Read(folder.File(L"main.db"), 1).empty()) << c.what;
        EXPECT_EQ(folder.Read(L"main.db"), c.bytes) << c.what;
    }
}

// Size and FNV-1a hash of a file's bytes: short enough to print when a comparison fails.
std::string Fingerprint(const std::string& bytes) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 16777619u;
    return std::to_string(bytes.size()) + " bytes, hash " + std::to_string(hash);
}

// Name and fingerprint of everything in a folder.
std::map<std::wstring, std::string> Snapshot(const TestFolder& folder) {
    std::map<std::wstring, std::string> files;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder.Path() + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return files;
    do {
        std::wstring name = fd.cFileName;
        if (name != L"." && name != L"..")
            files[name] = Fingerprint(folder.Read(fd.cFileName));
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return files;
}

TEST(HistoryDbReader, NeverWritesTheProfile) {
    TestFolder folder;
    // A database that has vanished since the loader saw it is not created.
    EXPECT_TRUE(Read(folder.File(L"main.db"), 1).empty());
    EXPECT_EQ(GetFileAttributesW(folder.File(L"main.db").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(Snapshot(folder).empty());

    ASSERT_TRUE(
        BuildMainDb(folder.File(L"main.db"), "INSERT INTO Messages (id, chatmsg_type) VALUES (1, 3);"));
    auto before = Snapshot(folder);
    EXPECT_EQ(Read(folder.File(L"main.db")).size(), 1u);
    EXPECT_EQ(Snapshot(folder), before);
}

TEST(HistoryDbReader, LeavesTheClientsJournalAlone) {
    // The client died inside a write: its database and rollback journal stay as they are until
    // the client itself rolls back, so reading them gives nothing and changes nothing.
    TestFolder client;
    std::wstring live = client.File(L"main.db");
    ASSERT_TRUE(BuildMainDb(
        live, "PRAGMA journal_mode=DELETE; INSERT INTO Messages (id, chatmsg_type) VALUES (1, 3);"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(WideToUtf8(live).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "PRAGMA cache_size=1; BEGIN; INSERT INTO Messages (id, chatmsg_type, body_xml)"
                     " VALUES (2, 3, zeroblob(200000)); UPDATE Messages SET chatmsg_type = 1 WHERE id = 1;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    TestFolder profile;
    ASSERT_TRUE(profile.Write(L"main.db", client.Read(L"main.db")));
    ASSERT_TRUE(profile.Write(L"main.db-journal", client.Read(L"main.db-journal")));
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_FALSE(profile.Read(L"main.db-journal").empty());

    auto before = Snapshot(profile);
    EXPECT_TRUE(Read(profile.File(L"main.db"), 1).empty());
    EXPECT_EQ(Snapshot(profile), before);
}

// A WAL profile as the running client leaves it: the -wal holds committed rows that main.db does
// not. Reading it creates and changes nothing in the folder, and sees those rows.
TEST(HistoryDbReader, ReadsAWalProfileWithoutTouchingIt) {
    TestFolder profile;
    std::wstring path = profile.File(L"main.db");
    ASSERT_TRUE(BuildMainDb(path, "PRAGMA journal_mode=WAL;"));
    sqlite3* client = nullptr;
    ASSERT_EQ(sqlite3_open_v2(WideToUtf8(path).c_str(), &client, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::string rows;
    for (int i = 1; i <= 27; i++)
        rows += "INSERT INTO Messages (id, chatmsg_type) VALUES (" + std::to_string(i) + ", 3);";
    // No checkpoint: the rows stay in the -wal while the client's connection is open.
    ASSERT_EQ(
        sqlite3_exec(client, ("PRAGMA wal_autocheckpoint=0;" + rows).c_str(), nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_FALSE(profile.Read(L"main.db-wal").empty());
    // The client's own -shm is left out of the comparison only in that it must not change either.
    auto before = Snapshot(profile);
    EXPECT_EQ(Read(path).size(), 27u);
    EXPECT_EQ(Snapshot(profile), before);
    // The client gone without its -shm, its -wal still holding the rows: read in place as well.
    const std::string database = profile.Read(L"main.db");
    const std::string wal = profile.Read(L"main.db-wal");
    sqlite3_close(client);
    TestFolder crashed;
    ASSERT_TRUE(crashed.Write(L"main.db", database));
    ASSERT_TRUE(crashed.Write(L"main.db-wal", wal));
    auto crashedBefore = Snapshot(crashed);
    EXPECT_EQ(Read(crashed.File(L"main.db")).size(), 27u);
    EXPECT_EQ(Snapshot(crashed), crashedBefore);
    // A database in WAL mode with no -wal at all: what it holds is read, and no -wal is made.
    TestFolder checkpointed;
    ASSERT_TRUE(checkpointed.Write(L"main.db", profile.Read(L"main.db")));
    ASSERT_EQ(checkpointed.Read(L"main.db")[18], 2);
    EXPECT_EQ(Read(checkpointed.File(L"main.db")).size(), 27u);
    EXPECT_EQ(Snapshot(checkpointed).size(), 1u);

    // The client gone with a -wal left behind, and no -shm: none is made.
    TestFolder left;
    ASSERT_TRUE(left.Write(L"main.db", profile.Read(L"main.db")));
    ASSERT_TRUE(left.Write(L"main.db-wal", std::string()));
    auto leftBefore = Snapshot(left);
    Read(left.File(L"main.db"));
    EXPECT_EQ(Snapshot(left), leftBefore);
}

TEST(HistoryDbReader, OpensPathsOutsideTheAnsiCodePage) {
    TestFolder folder(L"用户张三");
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"Skype 名字").c_str(), nullptr));
    std::wstring path = folder.File(L"Skype 名字\\main.db");
    ASSERT_TRUE(BuildMainDb(path, "INSERT INTO Messages (id, author, chatmsg_type) VALUES (1, '张三', 3);"));
    EXPECT_EQ(Read(path), std::vector<std::string>{"id=1 type=3 time=0 user=张三"});
}

} // namespace
