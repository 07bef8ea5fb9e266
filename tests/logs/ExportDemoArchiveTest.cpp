// The demo generator's archive, with every variation it writes, loads with exactly the entries the
// generator expects: no message shown twice, none lost.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "logs/LogLoader.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(ExportDemoArchive, LoadsTheEntriesTheGeneratorExpects) {
    // The folder lies in the build tree, so the generator has to have run before this test.
    std::wstring folder = HostPathToWindows(CQ_BINARY_DIR "/test-data/demo-archive");
    std::istringstream lines(ReadWholeFile(folder + L"\\expected.txt"));
    std::map<std::string, size_t> expected;
    std::string kind;
    size_t count;
    // Reads pairs of a word and a number, and stops at the end or at the first pair that does not
    // parse.
    while (lines >> kind >> count)
        expected[kind] = count;
    // Has to come before the comparisons: operator[] makes a zero for a missing kind, so an absent
    // file and an empty load would otherwise agree.
    ASSERT_EQ(expected.size(), 6u) << "the generator's expectations are missing";

    RecordingSink sink;
    LoadFolder(sink, folder.c_str());
    EXPECT_EQ(sink.Count(ChatMessage), expected["chat"]);
    EXPECT_EQ(sink.Count(IncomingCall), expected["incoming"]);
    EXPECT_EQ(sink.Count(OutgoingCall), expected["outgoing"]);
    EXPECT_EQ(sink.Count(SendFile), expected["send"]);
    EXPECT_EQ(sink.Count(ReceiveFile), expected["receive"]);
    EXPECT_EQ(sink.Count(UnknownAction), expected["unknown"]);
    // Right totals could still hide empty entries, so each one needs a time, files need a name and
    // calls need the other party.
    for (const RecordedItem& item : sink.items) {
        EXPECT_EQ(item.sourceKind, ExportArchive);
        EXPECT_NE(item.actionTime, 0u) << Describe(item);
        if (item.actionType == SendFile || item.actionType == ReceiveFile) {
            EXPECT_TRUE(item.fileName.present) << Describe(item);
        }
        if (item.actionType == IncomingCall || item.actionType == OutgoingCall) {
            EXPECT_TRUE(item.userName.present) << Describe(item);
        }
    }
}

} // namespace
