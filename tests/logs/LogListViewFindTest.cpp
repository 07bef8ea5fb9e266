// Find over the log list answers as the generic search does, cell by cell, for every request:
// with its answers for the pooled texts kept, across requests that follow each other, the
// plain-text option switched either way, and a new load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/LogListView.h"
#include "logs/StringPool.h"
#include "settings/Options.h"
#include "tests/logs/PoolAndOptionsFixture.h"
// Last: it bans the unbounded copies that the system headers still declare.
#include "common/BoundedText.h"

namespace {

struct LogListFind : PoolAndOptionsTest {
    void Load() {
        list.ReleaseItems();
        StringPool::Clear();
        const char* names[] = {"alice", "Bob.Stone", "carol", nullptr};
        const char* messages[] = {"<b>Hello</b> &amp; welcome", "see you at 10", "", nullptr, "hello again"};
        for (uint32_t i = 0; i < 60; i++) {
            LogItem item;
            ClearLogItem(item);
            item.id = 100 + i;
            item.actionType = static_cast<int32_t>(1 + i % 5);
            item.actionTime = UnixTimeToFileTime(1325376000u + i * 3700u);
            item.duration = i % 3 ? i * 61 : 0;
            item.userName = names[i % 4];
            item.displayName = names[(i + 1) % 4];
            item.chatId = i % 2 ? "#alice/$bob;1" : nullptr;
            item.chatMessage = item.actionType == ChatMessage ? messages[(i / 5) % 5] : nullptr;
            item.fileName = item.actionType >= SendFile ? "Report 10.pdf" : nullptr;
            list.sink.ReceiveItem(item);
        }
    }
    LogListView list;
};

TEST_F(LogListFind, AnswersAsEveryCellWouldBeSearched) {
    list.InitializeLogList(nullptr, 0);
    Load();
    ASSERT_EQ(60, list.itemCount);
    struct {
        const wchar_t* text;
        DWORD flags;
    } requests[] = {
        {L"alice", 0},
        {L"Bob", FR_MATCHCASE},
        {L"BOB", FR_MATCHCASE},
        {L"alice", FR_WHOLEWORD},
        {L"bob.stone", FR_WHOLEWORD},
        {L"Hello", FR_MATCHCASE},
        {L"<b>", 0},
        {L"&amp;", 0},
        {L"10", 0},
        {L"00:01", 0},
        {L"2012", 0},
        {L"nothing holds this", 0},
        {list.GetItemAt(0)->GetCellText(1, list.textBuffers[1].text), FR_WHOLEWORD},
    };
    for (int round = 0; round < 2; round++) {
        if (round == 1)
            Load(); // the same texts at other pool places
        for (bool plain : {false, true}) {
            options.showPlainText = plain ? 1 : 0;
            for (const auto& request : requests) {
                CopyText(list.findText, request.text);
                list.findRequest.Flags = FR_DOWN | request.flags;
                int matched = 0;
                for (int i = 0; i < list.itemCount; i++) {
                    ReportItem* item = list.GetItemAt(i);
                    bool generic = list.ReportListView::MatchesFind(item, &list.findRequest);
                    EXPECT_EQ(generic, list.MatchesFind(item, &list.findRequest))
                        << "row " << i << ", plain " << plain << ", round " << round;
                    matched += generic ? 1 : 0;
                }
                // The requests meant to find something do.
                if (std::wstring(request.text) != L"nothing holds this" && std::wstring(request.text) != L"BOB" &&
                    !(plain && (std::wstring(request.text) == L"<b>" || std::wstring(request.text) == L"&amp;"))) {
                    EXPECT_GT(matched, 0) << "plain " << plain;
                }
            }
        }
    }
}

} // namespace
