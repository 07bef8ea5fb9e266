// Loading a logs folder: main.db first, otherwise the .dbb files chosen by their names.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>

#include "logs/LogLoader.h"
#include "tests/support/DbbWriter.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestFolder.h"

namespace {

// A record that every kind keeps: the kind shows which reader took the file.
std::string AnyKindRecord(uint32_t id) {
    return DbbRecord(id, DbbByte(1969, 1) + DbbText(732, "file.txt") + DbbText(1020, "message"), 256);
}

TEST(LogLoader, ChoosesDbbFilesByPrefixInAnyCase) {
    const struct {
        const wchar_t* name;
        // The expected reader is recognized by the sourceKind it stamps on the item.
        int kind; // -1: not read
    } cases[] = {
        {L"callmember256.dbb", CallMemberFile},
        {L"CallMember.dbb", CallMemberFile},
        {L"chatmsg256.dbb", ChatMsgFile},
        {L"ChatMsg1024.dbb", ChatMsgFile},
        {L"CHATMSG.DBB", ChatMsgFile},
        {L"transfer512.dbb", TransferFile},
        {L"TrAnSfEr.dbb", TransferFile},
        {L"call256.dbb", -1},
        {L"contacts256.dbb", -1},
        {L"xchatmsg256.dbb", -1},
        {L"chatmsg256.db", -1},
    };
    for (const auto& c : cases) {
        // Each name gets a folder of its own, so an item can only come from the file under test.
        TestFolder folder;
        ASSERT_TRUE(folder.Write(c.name, AnyKindRecord(1)));
        RecordingSink sink;
        LoadFolder(sink, folder.Path().c_str());
        if (c.kind < 0) {
            // The rejected names are near misses: "call256.dbb" has only part of a prefix,
            // "xchatmsg256.dbb" has one but not at the start, and "chatmsg256.db" has the wrong
            // extension.
            EXPECT_TRUE(sink.items.empty()) << WideToUtf8(c.name);
        } else {
            ASSERT_EQ(sink.items.size(), 1u) << WideToUtf8(c.name);
            EXPECT_EQ(sink.items[0].sourceKind, c.kind) << WideToUtf8(c.name);
        }
    }
}

TEST(LogLoader, ReadsAllDbbFilesOfAFolder) {
    TestFolder folder;
    ASSERT_TRUE(folder.Write(L"callmember256.dbb", AnyKindRecord(1) + AnyKindRecord(2)));
    ASSERT_TRUE(folder.Write(L"chatmsg256.dbb", AnyKindRecord(3)));
    ASSERT_TRUE(folder.Write(L"chatmsg1024.dbb", AnyKindRecord(4)));
    ASSERT_TRUE(folder.Write(L"transfer256.dbb", AnyKindRecord(5)));
    // The record is valid, but the name has none of the three prefixes, so id 6 must not turn up.
    ASSERT_TRUE(folder.Write(L"user256.dbb", AnyKindRecord(6)));
    RecordingSink sink;
    LoadFolder(sink, folder.Path().c_str());
    // A multiset ignores the order in which files are found, yet still shows a record that was
    // read twice.
    std::multiset<std::pair<uint32_t, int32_t>> seen;
    for (const RecordedItem& item : sink.items)
        seen.insert({item.id, item.sourceKind});
    EXPECT_EQ(seen, (std::multiset<std::pair<uint32_t, int32_t>>{{1, CallMemberFile},
                                                                 {2, CallMemberFile},
                                                                 {3, ChatMsgFile},
                                                                 {4, ChatMsgFile},
                                                                 {5, TransferFile}}));
}

TEST(LogLoader, MainDbHidesTheDbbFiles) {
    TestFolder folder;
    ASSERT_TRUE(folder.Write(L"chatmsg256.dbb", AnyKindRecord(1)));
    ASSERT_TRUE(
        BuildMainDb(folder.File(L"main.db"), "INSERT INTO Messages (id, chatmsg_type) VALUES (7, 3);"));
    RecordingSink sink;
    LoadFolder(sink, folder.Path().c_str());
    ASSERT_EQ(sink.items.size(), 1u);
    // The time is 0 because the inserted row sets only an id and a type. Record 1 of the .dbb file
    // must be absent.
    EXPECT_EQ(Describe(sink.items[0]), "id=7 type=3 time=0");

    // Any entry named main.db counts, even one that cannot be read as a database.
    TestFolder other;
    ASSERT_TRUE(other.Write(L"chatmsg256.dbb", AnyKindRecord(1)));
    // A directory of that name exists but cannot be opened as a database. The loader must not fall
    // back to the .dbb file, so nothing is read.
    ASSERT_TRUE(CreateDirectoryW(other.File(L"main.db").c_str(), nullptr));
    RecordingSink nothing;
    LoadFolder(nothing, other.Path().c_str());
    EXPECT_TRUE(nothing.items.empty());
}

TEST(LogLoader, CountsLockedFilesAfreshForEveryLoad) {
    TestFolder dbb;
    ASSERT_TRUE(dbb.Write(L"chatmsg256.dbb", AnyKindRecord(1)));
    ASSERT_TRUE(dbb.Write(L"chatmsg512.dbb", AnyKindRecord(2)));
    ASSERT_TRUE(dbb.Write(L"transfer256.dbb", AnyKindRecord(3)));
    // Share mode 0 refuses every other open of the file until the handle is closed, so both loads
    // below meet two locked files.
    HANDLE first =
        CreateFileW(dbb.File(L"chatmsg256.dbb").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE second = CreateFileW(dbb.File(L"transfer256.dbb").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);

    RecordingSink sink;
    // A leftover count that the load must replace: adding to it would give 7 instead of 2.
    sink.lockedFileCount = 5;
    LoadFolder(sink, dbb.Path().c_str());
    EXPECT_EQ(sink.lockedFileCount, 2);
    ASSERT_EQ(sink.items.size(), 1u);
    // One locked file does not end the load; chatmsg512.dbb, the only one left open to readers,
    // still delivers its record.
    EXPECT_EQ(sink.items[0].id, 2u);
    LoadFolder(sink, dbb.Path().c_str());
    // Still 2, not 4, since counting starts again with every load.
    EXPECT_EQ(sink.lockedFileCount, 2);
    CloseHandle(first);
    CloseHandle(second);

    TestFolder db;
    ASSERT_TRUE(BuildMainDb(db.File(L"main.db"), ""));
    LoadFolder(sink, db.Path().c_str());
    // The main.db path has to reset the count too, or the 2 from the previous folder would remain.
    EXPECT_EQ(sink.lockedFileCount, 0);
}

// An empty folder is an empty history; a folder that is not there counts as a source that could
// not be read.
TEST(LogLoader, EmptyOrMissingFoldersGiveNothing) {
    TestFolder folder;
    // A folder holding only unrelated files counts as empty, not as unreadable.
    ASSERT_TRUE(folder.Write(L"notes.txt", "x"));
    const struct {
        std::wstring path;
        int unreadable;
    } cases[] = {
        {folder.Path(), 0},
        {folder.File(L"missing"), 1},
        {L"C:\\" + std::wstring(300, L'x'), 1},
        {L"\\\\no-such-server\\share", 1},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        // Starts at 1 so that the readable folder proves the reset to 0, and the unreadable ones
        // prove that the count is set and not increased to 2.
        sink.lockedFileCount = 1;
        LoadFolder(sink, c.path.c_str());
        EXPECT_TRUE(sink.items.empty());
        EXPECT_EQ(sink.lockedFileCount, c.unreadable);
    }
}

TEST(LogLoader, ReadsAFolderWithChineseName) {
    TestFolder folder(L"用户");
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"李四").c_str(), nullptr));
    // Both the parent and the profile folder have non-ASCII names, so a lossy conversion of either
    // part would make the path unusable.
    std::wstring profile = folder.File(L"李四");
    ASSERT_TRUE(WriteWholeFile(profile + L"\\chatmsg256.dbb", AnyKindRecord(1)));
    RecordingSink sink;
    LoadFolder(sink, profile.c_str());
    EXPECT_EQ(sink.items.size(), 1u);
    // Adding main.db to the same folder sends the second load through the database reader, which
    // must cope with the same path.
    ASSERT_TRUE(
        BuildMainDb(profile + L"\\main.db", "INSERT INTO Messages (id, chatmsg_type) VALUES (7, 3);"));
    RecordingSink fromDb;
    LoadFolder(fromDb, profile.c_str());
    ASSERT_EQ(fromDb.items.size(), 1u);
    // Id 7 exists only in the database, while the .dbb file holds id 1, so this shows which source
    // was used.
    EXPECT_EQ(fromDb.items[0].id, 7u);
}

} // namespace
