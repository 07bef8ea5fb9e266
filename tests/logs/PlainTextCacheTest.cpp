// The plain texts kept beside the string pool and the message cell that shows them: rendered once
// per pooled text, left where they are while more are rendered, dropped with the pool, and only
// while the option is on.
#include "logs/PlainTextCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/LogItem.h"
#include "logs/LogRow.h"
#include "logs/PlainText.h"
#include "logs/StringPool.h"
#include "report/ReportListView.h"
#include "tests/logs/PoolAndOptionsFixture.h"

namespace {

using PlainTextCacheTest = PoolAndOptionsTest;

TEST_F(PlainTextCacheTest, RendersEachPooledTextOnceAndKeepsItWhereItIs) {
    wchar_t buffer[kTextBufferSize];
    int markup = StringPool::Intern(L"let&apos;s <b raw_pre=\"*\" raw_post=\"*\">go</b>\nnow");
    int plain = StringPool::Intern(L"nothing to render");
    const wchar_t* first = PlainTextCache::GetPlainText(markup);
    EXPECT_STREQ(L"let's go\r\nnow", first);
    EXPECT_EQ(buffer, PlainTextCache::GetListText(markup, buffer, kTextBufferSize));
    EXPECT_STREQ(L"let's go\x21B5now", buffer);
    EXPECT_EQ(first, PlainTextCache::GetPlainText(markup));
    // A text with nothing to render is the pooled text itself, in the list too.
    EXPECT_EQ(StringPool::GetText(plain), PlainTextCache::GetPlainText(plain));
    EXPECT_EQ(StringPool::GetText(plain), PlainTextCache::GetListText(plain, buffer, kTextBufferSize));
    EXPECT_STREQ(L"", PlainTextCache::GetPlainText(-1));
    EXPECT_STREQ(L"", PlainTextCache::GetListText(-1, buffer, kTextBufferSize));

    // A sort holds every row's text while it asks for the next: none may move. Long texts fill
    // blocks of their own.
    std::vector<int> indexes;
    for (int i = 0; i < 20000; i++) {
        std::wstring text = L"&lt;" + std::to_wstring(i) + L"&gt;";
        if (i % 1000 == 0)
            text += std::wstring(30000, L'x');
        indexes.push_back(StringPool::Intern(text.c_str()));
    }
    std::vector<const wchar_t*> texts;
    for (int index : indexes)
        texts.push_back(PlainTextCache::GetPlainText(index));
    EXPECT_EQ(first, PlainTextCache::GetPlainText(markup));
    EXPECT_STREQ(L"let's go\r\nnow", first);
    for (size_t i = 0; i < indexes.size(); i++) {
        std::wstring expected = L"<" + std::to_wstring(i) + L">";
        if (i % 1000 == 0)
            expected += std::wstring(30000, L'x');
        ASSERT_EQ(expected, texts[i]) << i;
        // Without a line break the list shows the stored text itself.
        ASSERT_EQ(texts[i], PlainTextCache::GetListText(indexes[i], buffer, kTextBufferSize)) << i;
    }
}

TEST_F(PlainTextCacheTest, ANewPoolGetsNewTexts) {
    int index = StringPool::Intern(L"<ss type=\"wink\">;)</ss>");
    EXPECT_STREQ(L";)", PlainTextCache::GetPlainText(index));
    StringPool::Clear();
    int again = StringPool::Intern(L"&quot;quoted&quot;");
    ASSERT_EQ(index, again);
    EXPECT_STREQ(L"\"quoted\"", PlainTextCache::GetPlainText(again));
    // Texts pooled after the first rendering are found too.
    int later = StringPool::Intern(L"a&amp;b");
    EXPECT_STREQ(L"a&b", PlainTextCache::GetPlainText(later));
}

TEST_F(PlainTextCacheTest, TheMessageCellFollowsTheOption) {
    LogRow row;
    row.actionType = ChatMessage;
    row.chatMessage = StringPool::Intern(L"<at id=\"8:bob\">Bob</at> it&apos;s\ndone");
    row.userName = StringPool::Intern(L"a&amp;b");
    row.chatId = StringPool::Intern(L"#a/$b;1");
    wchar_t buffer[kTextBufferSize];
    const struct {
        int32_t option;
        const wchar_t* cell;
        const wchar_t* list;
    } cases[] = {
        {0, L"<at id=\"8:bob\">Bob</at> it&apos;s\ndone", L"<at id=\"8:bob\">Bob</at> it&apos;s\ndone"},
        {1, L"Bob it's\r\ndone",
         L"Bob it's\x21B5"
         L"done"},
    };
    for (const auto& c : cases) {
        options.showPlainText = c.option;
        EXPECT_STREQ(c.cell, row.GetCellText(kChatMessageColumn, buffer)) << c.option;
        EXPECT_STREQ(c.list, row.GetListText(kChatMessageColumn, buffer)) << c.option;
        // Only the chat text is rendered.
        EXPECT_STREQ(L"a&amp;b", row.GetCellText(3, buffer)) << c.option;
        EXPECT_STREQ(L"a&amp;b", row.GetListText(3, buffer)) << c.option;
        EXPECT_STREQ(L"#a/$b;1", row.GetListText(7, buffer)) << c.option;
    }
    // Properties shows a plain text's lines, up to six; the stored markup stays one line.
    const struct {
        const wchar_t* text;
        int32_t option;
        int lines;
    } lineCases[] = {
        {L"one", 1, 1},
        {L"one\ntwo", 1, 2},
        {L"one\ntwo", 0, 1},
        {L"1\n2\n3\n4\n5\n6\n7\n8", 1, 6},
        {L"<quote author=\"8:a\">q</quote>r", 1, 2},
    };
    for (const auto& c : lineCases) {
        options.showPlainText = c.option;
        row.chatMessage = StringPool::Intern(c.text);
        EXPECT_EQ(c.lines, row.GetCellLines(kChatMessageColumn)) << c.option;
        EXPECT_EQ(1, row.GetCellLines(3));
    }
    // A row without a chat text shows an empty cell either way.
    LogRow call;
    options.showPlainText = 1;
    EXPECT_STREQ(L"", call.GetCellText(kChatMessageColumn, buffer));
    EXPECT_STREQ(L"", call.GetListText(kChatMessageColumn, buffer));
}

} // namespace
