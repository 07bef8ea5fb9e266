// The generated demo profiles (tools/make-demo-profile.py, run by the test fixture) load with the
// counts they were made with: a main.db profile and an old .dbb profile.
#include <gtest/gtest.h>

#include "logs/LogLoader.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestFolder.h"

namespace {

// The member pointer picks the field to search, so one helper serves names, messages and file
// paths. The match is a byte-wise, case-sensitive substring search in the field's text, and an
// empty sink gives false.
bool AnyText(const RecordingSink& sink, RecordedText RecordedItem::*field, const char* part) {
    for (const RecordedItem& item : sink.items) {
        if ((item.*field).text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

TEST(DemoProfile, LoadsWithTheCountsItWasMadeWith) {
    const struct {
        const char* format;
        bool fromFiles;
    } cases[] = {{"db", false}, {"dbb", true}};
    for (const auto& c : cases) {
        std::wstring folder = HostPathToWindows((std::string(CQ_DEMO_DIR) + "/" + c.format).c_str());
        RecordingSink sink;
        LoadFolder(sink, folder.c_str());
        // Calls of unknown direction count as calls here, so the three sums together cover every
        // kind in the list below.
        size_t calls = sink.Count(IncomingCall) + sink.Count(OutgoingCall) + sink.Count(UnknownAction);
        EXPECT_EQ(sink.Count(ChatMessage), static_cast<size_t>(CQ_DEMO_MESSAGES)) << c.format;
        EXPECT_EQ(sink.Count(SendFile) + sink.Count(ReceiveFile), static_cast<size_t>(CQ_DEMO_TRANSFERS))
            << c.format;
        EXPECT_EQ(calls, static_cast<size_t>(CQ_DEMO_CALLS)) << c.format;
        // The total equals the sum of the counts above, so an item of some further kind, or one
        // loaded twice, fails here.
        EXPECT_EQ(sink.items.size(),
                  static_cast<size_t>(CQ_DEMO_MESSAGES + CQ_DEMO_CALLS + CQ_DEMO_TRANSFERS));
        // Every kind of entry is there, and calls of a direction the program does not know.
        const ActionType kinds[] = {UnknownAction, IncomingCall, OutgoingCall,
                                    ChatMessage,   SendFile,     ReceiveFile};
        // The sums alone would still hold if, say, every call were incoming, so each kind must
        // also occur by itself.
        for (ActionType kind : kinds)
            EXPECT_GT(sink.Count(kind), 0u) << c.format << " kind " << kind;
        for (const RecordedItem& item : sink.items) {
            // Both sides are booleans: in the "db" profile each item must come from the database,
            // in the "dbb" profile none may.
            EXPECT_EQ(item.sourceKind != Database, c.fromFiles) << c.format;
            EXPECT_NE(item.actionTime, 0u) << c.format;
        }
        EXPECT_TRUE(AnyText(sink, &RecordedItem::displayName, "张伟")) << c.format;
        EXPECT_TRUE(AnyText(sink, &RecordedItem::chatMessage, "🎂")) << c.format;
        EXPECT_TRUE(AnyText(sink, &RecordedItem::chatMessage, "<ss type=\"smile\">")) << c.format;
        EXPECT_TRUE(AnyText(sink, &RecordedItem::fileName, "D:\\照片\\2013\\")) << c.format;
        EXPECT_EQ(sink.lockedFileCount, 0);
    }
}

} // namespace
