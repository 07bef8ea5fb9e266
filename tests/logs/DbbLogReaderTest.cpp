// Reading .dbb files from disk: tiny files, files shared with or held by another writer, and
// paths outside the ANSI code page.
#include <gtest/gtest.h>

#include <windows.h>

#include "logs/DbbLogReader.h"
#include "tests/support/DbbWriter.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestFolder.h"

namespace {

// A chat record as the client pads it into a 256-byte slot.
std::string ChatRecord(uint32_t id, const char* author, const char* text) {
    // Chat id, time and display name are the same in every record; tests tell records apart by id,
    // author and text.
    return DbbRecord(id,
                     DbbText(992, "#alice/$bob;5") + DbbTime5(997, 1372107433) + DbbText(1000, author) +
                         DbbText(1004, "Someone") + DbbText(1020, text),
                     256);
}

TEST(DbbLogReader, ReadsEveryRecordOfAFile) {
    TestFolder folder;
    ASSERT_TRUE(
        folder.Write(L"chatmsg256.dbb", ChatRecord(1, "alice", "hello") + ChatRecord(2, "bob", "再见 👋")));
    RecordingSink sink;
    ReadDbbFile(sink, ChatMsgFile, folder.File(L"chatmsg256.dbb").c_str());
    ASSERT_EQ(sink.items.size(), 2u);
    // The record holds no field for its type: type=3 follows from reading it as a ChatMsgFile.
    EXPECT_EQ(
        Describe(sink.items[0]),
        "id=1 kind=2 type=3 time=1372107433 user=alice display=Someone chat=#alice/$bob;5 message=hello");
    // The second record lies behind the first one's padding, and its text must arrive as the same
    // UTF-8 bytes, the four-byte emoji included.
    EXPECT_EQ(sink.items[1].chatMessage.text, "再见 👋");
    EXPECT_EQ(sink.lockedFileCount, 0);
}

TEST(DbbLogReader, TinyFilesGiveNothing) {
    std::string record = ChatRecord(1, "alice", "hello");
    // Cuts through one record: an empty file, part of the marker, the marker alone, just past the
    // record number that starts at offset 8, around the lead byte before the first tag at offset
    // 18, and right after that two-byte tag.
    const size_t sizes[] = {0, 1, 4, 12, 13, 17, 18, 20};
    TestFolder folder;
    for (size_t size : sizes) {
        ASSERT_TRUE(folder.Write(L"chatmsg.dbb", record.substr(0, size)));
        RecordingSink sink;
        ReadDbbFile(sink, ChatMsgFile, folder.File(L"chatmsg.dbb").c_str());
        EXPECT_TRUE(sink.items.empty()) << size;
        // A file too short to hold a record is still a file that could be read, so it must not
        // count as locked.
        EXPECT_EQ(sink.lockedFileCount, 0) << size;
    }
    // The smallest file that holds something: a header and one short text field.
    std::string smallest = DbbRecord(3, DbbField(1020, "m"));
    // DbbField adds no terminator, so the message ends only at the zero tail that the reader puts
    // behind the data.
    ASSERT_TRUE(folder.Write(L"chatmsg.dbb", smallest));
    RecordingSink sink;
    ReadDbbFile(sink, ChatMsgFile, folder.File(L"chatmsg.dbb").c_str());
    ASSERT_EQ(sink.items.size(), 1u) << smallest.size();
    EXPECT_EQ(Describe(sink.items[0]), "id=3 kind=2 type=3 message=m");
}

TEST(DbbLogReader, CountsFilesHeldByAnotherProcess) {
    TestFolder folder;
    std::wstring path = folder.File(L"callmember256.dbb");
    ASSERT_TRUE(
        folder.Write(L"callmember256.dbb", DbbRecord(1, DbbByte(1969, 1) + DbbText(1944, "bob"), 256)));
    // Windows checks sharing both ways: the holder must share reading, and the reader must share
    // whatever access the holder already has. So a holder that shares only writing locks the
    // reader out, while one that writes and shares only reading does not, provided the reader's
    // own open shares writing.
    const struct {
        const char* what;
        DWORD access;
        DWORD share;
        size_t items;
        int locked;
    } cases[] = {
        {"held without sharing", GENERIC_READ, 0, 0, 1},
        {"written by the running client", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 1,
         0},
        {"read by another reader", GENERIC_READ, FILE_SHARE_READ, 1, 0},
        {"shared for writing only", GENERIC_WRITE, FILE_SHARE_WRITE, 0, 1},
        {"written without sharing writes", GENERIC_WRITE, FILE_SHARE_READ, 1, 0},
    };
    for (const auto& c : cases) {
        HANDLE holder = CreateFileW(path.c_str(), c.access, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE) << c.what;
        RecordingSink sink;
        sink.lockedFileCount = 2; // the reader adds to the loader's count
        ReadDbbFile(sink, CallMemberFile, path.c_str());
        // Closed before the checks and the next turn: a holder that shares nothing would make the
        // next CreateFileW fail.
        CloseHandle(holder);
        EXPECT_EQ(sink.items.size(), c.items) << c.what;
        EXPECT_EQ(sink.lockedFileCount, 2 + c.locked) << c.what;
    }

    RecordingSink sink;
    // Neither a missing file nor a folder is a file held by someone else, so the locked count
    // stays at 0.
    ReadDbbFile(sink, CallMemberFile, folder.File(L"missing.dbb").c_str());
    ReadDbbFile(sink, CallMemberFile, folder.Path().c_str()); // a folder
    EXPECT_TRUE(sink.items.empty());
    EXPECT_EQ(sink.lockedFileCount, 0);
}

TEST(DbbLogReader, OpensPathsOutsideTheAnsiCodePage) {
    // Folder and file name both carry Chinese characters, so a conversion to a code page without
    // them at either level would miss the file.
    TestFolder folder(L"聊天记录");
    ASSERT_TRUE(folder.Write(L"chatmsg张三.dbb", ChatRecord(9, "张三", "你好")));
    RecordingSink sink;
    ReadDbbFile(sink, ChatMsgFile, folder.File(L"chatmsg张三.dbb").c_str());
    ASSERT_EQ(sink.items.size(), 1u);
    EXPECT_EQ(sink.items[0].userName.text, "张三");
}

} // namespace
