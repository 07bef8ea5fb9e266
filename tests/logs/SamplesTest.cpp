// Profiles written by the real client: every history row is read, and the files stay untouched.
#include <gtest/gtest.h>

#include <windows.h>

#include "logs/LogLoader.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestFolder.h"

namespace {

// Last-write time and size of a file, or zeros when it does not exist.
std::pair<uint64_t, uint64_t> Stamp(const std::wstring& path) {
    // Reads the attributes by path, without opening the file for reading or writing. The time and
    // the size each arrive as two 32-bit halves, which are joined below.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return {0, 0};
    return {static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
                data.ftLastWriteTime.dwLowDateTime,
            static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow};
}

TEST(Samples, EveryHistoryRowIsRead) {
    if (!CQ_HAVE_SAMPLES)
        GTEST_SKIP() << "the client's sample profiles are not beside the project";
    const struct {
        const wchar_t* profile;
        // The rows expected of each type; for the first profile 1 + 2 + 12 = 15 items in all.
        size_t calls, transfers, messages;
    } cases[] = {
        {L"mac-6.6-a", 1, 2, 12},    {L"mac-6.19-b", 0, 0, 6},    {L"win-7.4-acc1", 0, 0, 22},
        {L"win-7.4-acc2", 0, 0, 18}, {L"win-7.4-acc3", 0, 0, 14}, {L"win-7.4-acc4", 0, 0, 6},
    };
    for (const auto& c : cases) {
        std::wstring folder = SamplesFolder(c.profile);
        std::wstring db = folder + L"\\main.db";
        // Without this check a missing database would give zeros before and after loading, and the
        // comparison of the stamps would pass on nothing.
        ASSERT_NE(GetFileAttributesW(db.c_str()), INVALID_FILE_ATTRIBUTES) << WideToUtf8(db);
        auto before = Stamp(db);

        RecordingSink sink;
        LoadFolder(sink, folder.c_str());
        // The total and the three counts below must all agree, which leaves no room for an item of
        // another type.
        EXPECT_EQ(sink.items.size(), c.calls + c.transfers + c.messages) << WideToUtf8(c.profile);
        EXPECT_EQ(sink.Count(IncomingCall) + sink.Count(OutgoingCall), c.calls) << WideToUtf8(c.profile);
        EXPECT_EQ(sink.Count(SendFile) + sink.Count(ReceiveFile), c.transfers) << WideToUtf8(c.profile);
        EXPECT_EQ(sink.Count(ChatMessage), c.messages) << WideToUtf8(c.profile);
        for (const RecordedItem& item : sink.items)
            EXPECT_EQ(item.sourceKind, Database);

        EXPECT_EQ(Stamp(db), before) << WideToUtf8(c.profile);
        // SQLite puts its journal and write-ahead log beside the database under these names. Stamp
        // gives size 0 for a missing file as well as an empty one, so either passes.
        EXPECT_EQ(Stamp(db + L"-journal").second, 0u) << WideToUtf8(c.profile);
        EXPECT_EQ(Stamp(db + L"-wal").second, 0u) << WideToUtf8(c.profile);
    }
}

// Checks fields by action type, on the one sample profile that has calls and transfers.
TEST(Samples, CallAndTransferFieldsAsTheClientWroteThem) {
    if (!CQ_HAVE_SAMPLES)
        GTEST_SKIP() << "the client's sample profiles are not beside the project";
    RecordingSink sink;
    LoadFolder(sink, SamplesFolder(L"mac-6.6-a").c_str());
    // Counted so that the test cannot pass on an empty list, where the loop would check nothing.
    size_t calls = 0, transfers = 0;
    for (const RecordedItem& item : sink.items) {
        if (item.actionType == IncomingCall || item.actionType == OutgoingCall) {
            ++calls;
            EXPECT_NE(item.actionTime, 0u); // from call_name "1-<seconds>"
            EXPECT_TRUE(item.userName.present);
            EXPECT_FALSE(item.fileName.present);
        } else if (item.actionType == SendFile || item.actionType == ReceiveFile) {
            ++transfers;
            EXPECT_TRUE(item.fileName.present);
            EXPECT_GT(item.fileSize, 0); // stored as text
        } else {
            // Whatever is neither call nor transfer must be a chat message, so an unexpected type
            // fails here.
            EXPECT_EQ(item.actionType, ChatMessage);
            EXPECT_TRUE(item.chatId.present);
            EXPECT_EQ(item.duration, 0u);
        }
    }
    EXPECT_EQ(calls, 1u);
    EXPECT_EQ(transfers, 2u);
}

} // namespace
