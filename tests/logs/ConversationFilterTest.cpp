// The conversation filter without a window: which entries it keeps, that a new load (a cleared
// pool, the texts at other indexes) keeps the same conversation, and the name it is shown by.
#include <gtest/gtest.h>

#include <string>

#include "logs/ConversationFilter.h"
#include "logs/LogItem.h"
#include "logs/LogRow.h"
#include "logs/StringPool.h"
#include "tests/logs/PoolAndOptionsFixture.h"

namespace {

using ConversationFilterTest = PoolAndOptionsTest;

// Null becomes -1 while L"" is interned like other text, so a test can tell a missing field from
// an empty one. The index holds only until the pool is cleared.
int Text(const wchar_t* text) {
    return text ? StringPool::Intern(text) : -1;
}

// The row carries pool indexes and not text, so an entry built before StringPool::Clear() has to
// be built again after it.
LogRow Entry(int32_t type, const wchar_t* user, const wchar_t* display, const wchar_t* chat) {
    LogRow row;
    row.actionType = type;
    row.userName = Text(user);
    row.displayName = Text(display);
    row.chatId = Text(chat);
    return row;
}

// An export archive names the chat each file was sent in, so its files stand with that chat; the
// database's transfers name only the other side and stay with the calls.
TEST_F(ConversationFilterTest, AnArchiveFileStandsWithItsChat) {
    ConversationFilter filter;
    LogRow chat = Entry(ChatMessage, L"live:.cid.aa", L"Jane", L"8:live:.cid.aa");
    chat.sourceKind = ExportArchive;
    ASSERT_TRUE(ChooseConversationOf(filter, chat));
    struct Case {
        const char* what;
        int32_t source;
        int32_t type;
        const wchar_t* chatId;
        bool kept;
    } cases[] = {
        {"an archive's received picture", ExportArchive, ReceiveFile, L"8:live:.cid.aa", true},
        {"an archive's sent file", ExportArchive, SendFile, L"8:live:.cid.aa", true},
        {"an archive's file of another chat", ExportArchive, SendFile, L"19:group@thread.skype", false},
        {"an archive's call", ExportArchive, IncomingCall, L"8:live:.cid.aa", false},
        {"a database transfer with a chat id", Database, SendFile, L"8:live:.cid.aa", false},
    };
    for (const auto& c : cases) {
        LogRow entry = Entry(c.type, L"live:.cid.aa", L"Jane", c.chatId);
        entry.sourceKind = c.source;
        EXPECT_EQ(c.kept, IsInConversation(filter, entry)) << c.what;
    }
    LogRow file = Entry(ReceiveFile, L"live:.cid.aa", L"Jane", nullptr);
    file.sourceKind = ExportArchive;
    EXPECT_FALSE(IsInConversation(filter, file)) << "an archive's file without a chat goes by its user";
}

// One filter goes through three states: a chat picked by its chatId, a user picked from a call,
// and cleared. It is not cleared between the two picks, so the second has to replace the first
// completely.
TEST_F(ConversationFilterTest, KeepsTheChatOrTheUserNameOfThePickedEntry) {
    struct Case {
        const char* what;
        LogRow entry;
        bool kept;
    };
    ConversationFilter filter;
    LogRow chat = Entry(ChatMessage, L"alice", L"Alice", L"#alice/$bob;1");
    ASSERT_TRUE(ChooseConversationOf(filter, chat));
    // With a chat picked, the writer does not matter. The last case carries the chat id's text in
    // its user name, so a filter that compared texts without regard to the field they came from
    // would keep it by mistake.
    Case inChat[] = {
        {"the same chat, another writer", Entry(ChatMessage, L"bob", L"Bob", L"#alice/$bob;1"), true},
        {"another chat of the same writer", Entry(ChatMessage, L"alice", L"Alice", L"#alice/$bob;2"), false},
        {"a call with the writer", Entry(IncomingCall, L"alice", L"Alice", nullptr), false},
        {"a call whose user name is the chat id", Entry(OutgoingCall, L"#alice/$bob;1", L"", nullptr), false},
    };
    for (const auto& c : inChat)
        EXPECT_EQ(c.kept, IsInConversation(filter, c.entry)) << c.what;

    LogRow call = Entry(OutgoingCall, L"erin", L"Erin", nullptr);
    ASSERT_TRUE(ChooseConversationOf(filter, call));
    // With a user picked, calls and files in both directions match by user name alone, whatever
    // the display name says ("", "E."). Erin's chat message stays out because it belongs to its
    // chat, and "Erin" against "erin" shows that case counts.
    Case withUser[] = {
        {"another call", Entry(IncomingCall, L"erin", L"", nullptr), true},
        {"a sent file", Entry(SendFile, L"erin", L"Erin", nullptr), true},
        {"a received file", Entry(ReceiveFile, L"erin", L"E.", nullptr), true},
        {"a chat message she wrote", Entry(ChatMessage, L"erin", L"Erin", L"#erin/$bob;3"), false},
        {"a call with someone else", Entry(IncomingCall, L"Erin", L"Erin", nullptr), false},
    };
    for (const auto& c : withUser)
        EXPECT_EQ(c.kept, IsInConversation(filter, c.entry)) << c.what;

    // A cleared filter lets everything through, even an entry whose three texts are all -1.
    ClearConversation(filter);
    EXPECT_TRUE(IsInConversation(filter, chat));
    EXPECT_TRUE(IsInConversation(filter, Entry(ChatMessage, nullptr, nullptr, nullptr)));
}

// Missing and empty ids are treated alike. There is no falling back either: a chat message without
// a chat id is not picked by its user name, nor a call with an empty user name by its display
// name.
TEST_F(ConversationFilterTest, AnEntryThatNamesNoConversationChangesNothing) {
    ConversationFilter filter;
    LogRow entries[] = {
        Entry(ChatMessage, L"alice", L"Alice", nullptr),
        Entry(ChatMessage, L"alice", L"Alice", L""),
        Entry(IncomingCall, L"", L"Erin", nullptr),
        Entry(SendFile, nullptr, nullptr, nullptr),
    };
    for (const LogRow& entry : entries) {
        EXPECT_FALSE(ChooseConversationOf(filter, entry));
        EXPECT_FALSE(filter.active);
    }
}

// The order in each load matters: clear the pool, intern the new entries, rebind, and only then
// ask. Indexes from before the clear mean nothing afterwards, so the filter has to recognise its
// conversation by the text.
TEST_F(ConversationFilterTest, ANewLoadKeepsTheConversationByItsText) {
    ConversationFilter filter;
    ASSERT_TRUE(ChooseConversationOf(filter, Entry(ChatMessage, L"alice", L"Alice", L"#alice/$bob;1")));
    // The next load meets the texts in another order.
    StringPool::Clear();
    // Interned before the chosen chat on purpose. The chat id was the third text of the first
    // load; the third text is now "#carol/$bob;2", so a filter still holding an old position could
    // take Carol's chat for the chosen one.
    LogRow other = Entry(ChatMessage, L"carol", L"Carol", L"#carol/$bob;2");
    LogRow same = Entry(ChatMessage, L"bob", L"Bob", L"#alice/$bob;1");
    RebindConversation(filter);
    EXPECT_TRUE(IsInConversation(filter, same));
    EXPECT_FALSE(IsInConversation(filter, other));

    // A load without the chat shows nothing of it, and a later one with it shows it again.
    StringPool::Clear();
    other = Entry(ChatMessage, L"carol", L"Carol", L"#carol/$bob;2");
    RebindConversation(filter);
    // The choice outlives a load in which nothing matches it; without that, the next load could
    // not bring the conversation back.
    EXPECT_TRUE(filter.active);
    EXPECT_FALSE(IsInConversation(filter, other));
    StringPool::Clear();
    same = Entry(ChatMessage, L"bob", L"Bob", L"#alice/$bob;1");
    RebindConversation(filter);
    EXPECT_TRUE(IsInConversation(filter, same));
    ClearConversation(filter);
}

// For calls and files the display name wins, and the user name steps in when the display name is
// empty or missing.
TEST_F(ConversationFilterTest, NameIsTheDisplayNameOfTheOtherSideOrTheId) {
    // The expected name is cut to kConversationNameSize - 1 characters, as the last place in the
    // buffer belongs to the terminator.
    std::wstring longName(300, L'x');
    struct {
        LogRow entry;
        std::wstring name;
    } cases[] = {
        {Entry(IncomingCall, L"erin", L"Erin", nullptr), L"Erin"},
        {Entry(ReceiveFile, L"erin", L"", nullptr), L"erin"},
        {Entry(SendFile, L"erin", nullptr, nullptr), L"erin"},
        // A chat's display names are its writers': the chat goes by its id.
        {Entry(ChatMessage, L"alice", L"Alice", L"#alice/$bob;1"), L"#alice/$bob;1"},
        {Entry(OutgoingCall, L"dave", longName.c_str(), nullptr),
         longName.substr(0, kConversationNameSize - 1)},
    };
    for (const auto& c : cases) {
        // Left uninitialised, so the comparison below holds only if ConversationName writes the
        // terminator itself, also for the name that is cut.
        wchar_t name[kConversationNameSize];
        ConversationName(c.entry, name);
        EXPECT_EQ(c.name, name);
    }
}

} // namespace
