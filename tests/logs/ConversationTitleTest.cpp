// The name a conversation is shown by: the history's own name first, then the other side, and the
// owner only when nothing else names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/ConversationTitle.h"
#include "logs/LogItem.h"
#include "logs/LogRow.h"
#include "logs/StringPool.h"

namespace {

int Pool(const wchar_t* text) {
    return text ? StringPool::Intern(text) : -1;
}

TEST(ConversationTitle, OtherSideOfAOneToOneChatId) {
    struct Case {
        const wchar_t* id;
        const wchar_t* owner;
        const wchar_t* expected; // null: not a one-to-one chat id
    } cases[] = {
        {L"#me/$bob;72abdaf9", L"me", L"bob"},
        {L"#bob/$me;72abdaf9", L"me", L"bob"},
        {L"#alice/$bob;1", nullptr, L"bob"},
        {L"#test.acc2001/$*T;189", L"test.acc2001", nullptr}, // a group
        {L"19:2f69b8812ce34f448ed4bb7754af0193@thread.skype", L"me", nullptr},
        {L"#me/$;1", L"me", nullptr},
        {L"#/$bob;1", L"me", nullptr},
        {L"#me/$bob", L"me", nullptr},
        {L"", L"me", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(std::wstring(c.id).size()));
        const wchar_t* start = nullptr;
        int length = 0;
        bool found = OtherSideOfChatId(c.id, c.owner, start, length);
        EXPECT_EQ(c.expected != nullptr, found);
        if (found && c.expected) {
            EXPECT_EQ(std::wstring(c.expected), std::wstring(start, static_cast<size_t>(length)));
        }
    }
}

TEST(ConversationTitle, HistoryNameThenOtherSideThenOwner) {
    StringPool::Clear();
    ConversationNames names;
    ASSERT_TRUE(SetConversationName(names, Pool(L"#me/$*T;2"), Pool(L"Trip planning")));
    ASSERT_TRUE(SetConversationName(names, Pool(L"bob"), Pool(L"Bob Builder")));
    // The first name given stays.
    ASSERT_TRUE(SetConversationName(names, Pool(L"bob"), Pool(L"Robert")));
    ConversationNaming naming;
    naming.names = &names;
    naming.owner = Pool(L"me");
    struct Row {
        const wchar_t* user;
        const wchar_t* display;
    };
    struct Case {
        const wchar_t* chat; // null: a call with user
        const wchar_t* callUser;
        std::vector<Row> rows;
        const wchar_t* expected;
    } cases[] = {
        {L"#me/$*T;2", nullptr, {{L"carol", L"Carol"}}, L"Trip planning"}, // the group's topic
        {L"#me/$bob;1", nullptr, {{L"me", L"Me"}}, L"Bob Builder"},       // only the owner wrote
        {L"#me/$carol;3", nullptr, {{L"me", L"Me"}, {L"carol", L"Carol"}}, L"Carol"},
        {L"#dave/$me;4", nullptr, {{L"me", L"Me"}}, L"dave"},  // nobody names dave
        {L"#me/$*T;5", nullptr, {{L"me", L"Me"}}, L"Me"},      // nothing else names it
        {nullptr, L"erin", {{L"erin", L"Erin"}}, L"Erin"},     // a call: its other side
        {nullptr, L"bob", {{L"bob", L""}}, L"Bob Builder"},
        {L"#me/$*T;6", nullptr, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? static_cast<int>(std::wstring(c.expected).size()) : -1);
        ConversationKey key;
        key.byChat = c.chat != nullptr;
        key.text = Pool(c.chat ? c.chat : c.callUser);
        NameCandidates found;
        for (const Row& r : c.rows) {
            LogRow row;
            row.actionType = c.chat ? ChatMessage : IncomingCall;
            row.userName = Pool(r.user);
            row.displayName = Pool(r.display);
            ConsiderRow(found, row, naming, key);
        }
        int32_t title = ConversationTitle(naming, key, found);
        if (!c.expected)
            EXPECT_EQ(-1, title);
        else
            EXPECT_EQ(std::wstring(c.expected), std::wstring(StringPool::GetText(title)));
    }
    ClearConversationNames(names);
    StringPool::Clear();
}

} // namespace
