// The entries of an export grouped by conversation: each row in exactly one group, a group's rows
// in their given order, its time span and the name it is shown by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/ConversationGroups.h"
#include "logs/LogItem.h"
#include "logs/LogRow.h"
#include "logs/StringPool.h"
#include "tests/logs/PoolAndOptionsFixture.h"

namespace {

struct RowSpec {
    int32_t type;
    const wchar_t* user;
    const wchar_t* display;
    const wchar_t* chat;
    uint32_t time; // seconds from an arbitrary start; 0 for none
};

int PoolIndex(const wchar_t* text) {
    return text ? StringPool::Intern(text) : -1;
}

struct GroupingTest : PoolAndOptionsTest {
    void Build(const std::vector<RowSpec>& specs) {
        rows.assign(specs.size(), LogRow());
        for (size_t i = 0; i < specs.size(); i++) {
            LogRow& row = rows[i];
            row.id = static_cast<uint32_t>(i);
            row.actionType = specs[i].type;
            row.userName = PoolIndex(specs[i].user);
            row.displayName = PoolIndex(specs[i].display);
            row.chatId = PoolIndex(specs[i].chat);
            if (specs[i].time) {
                ULARGE_INTEGER value;
                value.QuadPart = (13000000000ull + specs[i].time) * 10000000ull;
                row.actionTime = {value.LowPart, value.HighPart};
            }
        }
        for (LogRow& row : rows)
            items.push_back(&row);
        ASSERT_TRUE(GroupByConversation(items.data(), static_cast<int>(items.size()), groups));
    }
    void TearDown() override {
        FreeConversationGroups(groups);
        PoolAndOptionsTest::TearDown();
    }
    // The record numbers of group g, in order.
    std::vector<uint32_t> Ids(int g) const {
        std::vector<uint32_t> ids;
        for (int i = 0; i < groups.groups[g].count; i++)
            ids.push_back(rows[groups.order[groups.groups[g].start + i]].id);
        return ids;
    }
    int GroupOf(uint32_t id) const {
        for (int g = 0; g < groups.groupCount; g++) {
            for (uint32_t member : Ids(g)) {
                if (member == id)
                    return g;
            }
        }
        return -1;
    }
    uint32_t Seconds(const FILETIME& time) const {
        ULARGE_INTEGER value{{time.dwLowDateTime, time.dwHighDateTime}};
        return value.QuadPart ? static_cast<uint32_t>(value.QuadPart / 10000000ull - 13000000000ull) : 0;
    }

    std::vector<LogRow> rows;
    std::vector<ReportItem*> items;
    ConversationGroups groups;
};

TEST_F(GroupingTest, ChatsByChatIdOthersByUserName) {
    Build({
        {ChatMessage, L"me", L"Me", L"#me/$bob;1", 50},     // 0
        {IncomingCall, L"bob", L"Bob B", nullptr, 40},      // 1
        {ChatMessage, L"bob", L"Bob B", L"#me/$bob;1", 10}, // 2
        {ChatMessage, L"me", L"Me", L"#me/$carol;2", 30},   // 3
        {SendFile, L"bob", L"", nullptr, 0},                // 4: no time
        {ReceiveFile, L"carol", L"Carol", nullptr, 20},     // 5
        {ChatMessage, L"me", L"Me", L"", 60},               // 6: no chat named
        {OutgoingCall, L"", L"Nobody", nullptr, 70},        // 7: no user named
        {ChatMessage, L"me", L"Me", L"#me/$bob;1", 90},     // 8
        {ChatMessage, L"me", L"Me", nullptr, 80},           // 9: no chat, like 6
    });
    ASSERT_EQ(6, groups.groupCount);
    struct Expected {
        uint32_t member;
        std::vector<uint32_t> ids;
        const wchar_t* shownAs;
        uint32_t first, last;
    } expected[] = {
        {0, {0, 2, 8}, L"Bob B", 10, 90}, // the owner ("me") does not name the chat
        {3, {3}, L"carol", 30, 30},       // only the owner wrote: the other side of the chat id
        {1, {1, 4}, L"Bob B", 40, 40},    // a call and a transfer of one user; the untimed one ignored
        {5, {5}, L"Carol", 20, 20},       {6, {6, 9}, L"Me", 60, 80}, {7, {7}, L"Nobody", 70, 70},
    };
    std::vector<bool> seen(rows.size());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.member);
        int g = GroupOf(e.member);
        ASSERT_GE(g, 0);
        EXPECT_EQ(e.ids, Ids(g));
        EXPECT_EQ(std::wstring(e.shownAs), StringPool::GetText(groups.groups[g].displayName));
        EXPECT_EQ(e.first, Seconds(groups.groups[g].firstTime));
        EXPECT_EQ(e.last, Seconds(groups.groups[g].lastTime));
        for (uint32_t id : e.ids)
            seen[id] = true;
    }
    EXPECT_EQ(std::vector<bool>(rows.size(), true), seen);
    // A user's calls and the chat with the same person are different conversations.
    EXPECT_NE(GroupOf(0), GroupOf(1));
}

// A folder may hold a database without its account and the export of another account: the owner
// that the export names leaves the database's chats to be named by their other side, not by the
// database's owner, who wrote most of them.
TEST_F(GroupingTest, TheDatabaseOwnerNamesNoChatBesideAnotherAccountsExport) {
    Build({
        {ChatMessage, L"me", L"Me", L"#me/$bob;1", 10},   // 0: only the owner wrote
        {ChatMessage, L"me", L"Me", L"#me/$carol;2", 20}, // 1
        {ChatMessage, L"carol", L"Carol C", L"#me/$carol;2", 30},
        {ChatMessage, L"live:.cid.x", L"Xavier", L"8:live:.cid.y", 40}, // 3: the export's owner
    });
    rows[3].sourceKind = ExportArchive;
    FreeConversationGroups(groups);
    ConversationNaming naming;
    naming.owner = PoolIndex(L"live:.cid.x");
    ASSERT_TRUE(GroupByConversation(items.data(), static_cast<int>(items.size()), groups, &naming));
    EXPECT_EQ(std::wstring(L"bob"), StringPool::GetText(groups.groups[GroupOf(0)].displayName));
    EXPECT_EQ(std::wstring(L"Carol C"), StringPool::GetText(groups.groups[GroupOf(1)].displayName));
}

TEST_F(GroupingTest, NoRowsNoGroups) {
    Build({});
    EXPECT_EQ(0, groups.groupCount);
}

} // namespace
