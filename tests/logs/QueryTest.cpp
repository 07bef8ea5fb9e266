// The query language against a small history whose matching rows are worked out by hand: each
// operator and field, every date form (ranges included, and days that end at midnight of the
// shown time), markup that never matches, letter case and width, Chinese text, and bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/LogListView.h"
#include "logs/Query.h"
#include "logs/QueryMatch.h"
#include "logs/StringPool.h"
#include "tests/logs/PoolAndOptionsFixture.h"

namespace {

// Seconds since 1 January 1970 UTC of a calendar time.
uint32_t UnixTime(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    FILETIME file = {};
    SystemTimeToFileTime(&time, &file);
    return static_cast<uint32_t>((FileTimeValue(file) - 116444736000000000ull) / 10000000ull);
}

// The offset in seconds that the list adds to a UTC time to show it in local time.
int64_t LocalOffsetSeconds() {
    FILETIME now, local;
    GetSystemTimeAsFileTime(&now);
    FileTimeToLocalFileTime(&now, &local);
    return static_cast<int64_t>(FileTimeValue(local) - FileTimeValue(now)) / 10000000;
}

struct Row {
    uint32_t id;
    int32_t type;
    uint32_t time; // UTC seconds
    const char* user;
    const char* display;
    const char* message;
    const char* chat;
    const char* file;
};

struct QueryOverHistory : PoolAndOptionsTest {
    void Load(const std::vector<Row>& rows) {
        list.InitializeLogList(nullptr, 0);
        for (const Row& row : rows) {
            LogItem item;
            ClearLogItem(item);
            item.id = row.id;
            item.actionType = row.type;
            item.actionTime = UnixTimeToFileTime(row.time);
            item.userName = row.user;
            item.displayName = row.display;
            item.chatMessage = row.message;
            item.chatId = row.chat;
            item.fileName = row.file;
            list.sink.ReceiveItem(item);
        }
    }

    // The ids of the rows the query keeps, in load order; "error" when it names a date that is none.
    std::vector<uint32_t> Run(const std::wstring& text, bool inGmt) {
        Query query;
        EXPECT_TRUE(ParseQuery(text.c_str(), static_cast<int>(text.size()), query));
        std::vector<int> rows(static_cast<size_t>(list.itemCount));
        for (int i = 0; i < list.itemCount; i++)
            rows[static_cast<size_t>(i)] = i;
        std::vector<int> kept(rows.size() + 1);
        int count = 0;
        EXPECT_EQ(QueryRun::Done, FilterQueryRows(search, query, list, rows.data(), list.itemCount, inGmt,
                                                  kept.data(), count, nullptr, nullptr));
        // The search made once, as the command-line export makes it, keeps the same rows.
        std::vector<int> once(rows.size() + 1);
        int onceCount = 0;
        EXPECT_EQ(QueryRun::Done, FilterStoredRowsOnce(query, list, inGmt, once.data(), onceCount));
        EXPECT_EQ(std::vector<int>(kept.begin(), kept.begin() + count),
                  std::vector<int>(once.begin(), once.begin() + onceCount));
        std::vector<uint32_t> ids;
        if (query.failed)
            ids.push_back(0);
        for (int k = 0; k < count; k++)
            ids.push_back(static_cast<LogRow*>(list.GetItemAt(kept[static_cast<size_t>(k)]))->id);
        FreeQuery(query);
        return ids;
    }

    void TearDown() override {
        FreeQuerySearch(search);
        list.ReleaseItems();
        PoolAndOptionsTest::TearDown();
    }

    LogListView list;
    QuerySearch search;
};

const std::vector<Row>& History() {
    static const std::vector<Row> rows = {
        {1, ChatMessage, UnixTime(2014, 3, 10, 12, 0, 0), "jane.doe", "Jane Doe",
         "<b>Flat</b> in spring: see <a href=\"http://x.org/flat\">the listing</a>", "#me/$jane.doe;1",
         nullptr},
        {2, ChatMessage, UnixTime(2014, 6, 30, 23, 30, 0), "me", "Me Myself",
         "\xEF\xBC\xB2\xEF\xBC\xA5\xEF\xBC\xB0"
         "\xEF\xBC\xAF\xEF\xBC\xB2\xEF\xBC\xB4 ready &amp; done",
         "#me/$jane.doe;1", nullptr}, // ＲＥＰＯＲＴ
        {3, ChatMessage, UnixTime(2015, 7, 1, 0, 30, 0), "oleksandr.k", "Олександр Коваль", "ПРИВІТ друже",
         "19:abc@thread.skype", nullptr},
        {4, IncomingCall, UnixTime(2013, 12, 31, 23, 59, 59), "jane.doe", "Jane Doe", nullptr, nullptr,
         nullptr},
        {5, SendFile, UnixTime(2014, 5, 1, 8, 0, 0), "zhang.wei", "张伟", nullptr, nullptr, "报告 2013.docx"},
        {6, ReceiveFile, UnixTime(2016, 1, 1, 0, 0, 0), "bob", "Bob", nullptr, nullptr, "report final.pdf"},
        {7, ChatMessage, UnixTime(2014, 5, 2, 9, 0, 0), "zhang.wei", "张伟", "今天晚上一起吃饭吗",
         "#me/$zhang.wei;2", nullptr},
        {8, OutgoingCall, UnixTime(2014, 1, 1, 0, 0, 1), "bob", "Bob OR Alice", nullptr, nullptr, nullptr},
        {9, ChatMessage, UnixTime(2017, 2, 2, 2, 2, 2), "me", "Me Myself", "哈哈 \xF0\x9F\x98\x82 ok",
         "#me/$bob;3", nullptr},
    };
    return rows;
}

using Ids = std::vector<uint32_t>;

TEST_F(QueryOverHistory, KeepsTheRowsEachQueryAsksFor) {
    Load(History());
    ASSERT_EQ(9, list.itemCount);
    const struct {
        const wchar_t* query;
        Ids expected;
    } cases[] = {
        // Words in names, display names, plain chat texts and file names; never in chat ids.
        {L"jane", {1, 4}},
        {L"JANE", {1, 4}},
        {L"listing", {1}},
        {L"href", {}},
        {L"x.org", {1}}, // plain text keeps a link's address beside its text
        {L"amp", {}},
        {L"&", {2}},
        {L"thread", {}},
        // Width and case: full-width forms, Cyrillic capitals, full-width in the query.
        {L"report", {2, 6}},
        {L"\xFF32\xFF25\xFF30\xFF2F\xFF32\xFF34", {2, 6}},
        {L"привіт", {3}},
        {L"КОВАЛЬ", {3}},
        // Chinese substrings, and a character outside the BMP.
        {L"晚上", {7}},
        {L"报告", {5}},
        {L"张", {5, 7}},
        {L"\U0001F602", {9}},
        // Every term must match; OR binds tighter than the blank; groups; exclusion.
        {L"jane flat", {1}},
        {L"jane report", {}},
        {L"jane OR report", {1, 2, 4, 6}},
        {L"zhang OR bob 2013", {5}},
        {L"(zhang 2013) OR bob", {5, 6, 8}},
        {L"-jane", {2, 3, 5, 6, 7, 8, 9}},
        {L"jane -type:call", {1}},
        {L"-(zhang OR bob OR jane)", {2, 3, 9}},
        {L"--jane", {1, 4}},
        // Phrases, closed and not; the plain text has no tags between the words.
        {L"\"see the listing\"", {1}},
        {L"\"in spring", {1}},
        {L"\"final report\"", {}},
        // Fields.
        {L"from:jane", {1, 4}},
        {L"from:\"jane doe\"", {1, 4}},
        {L"from:张", {5, 7}},
        {L"from:flat", {}},
        {L"chat:jane", {1, 2, 4}},
        {L"chat:zhang", {5, 7}},
        {L"chat:thread", {3}},
        {L"type:call", {4, 8}},
        {L"type:CHAT", {1, 2, 3, 7, 9}},
        {L"type:文件", {5, 6}},
        {L"type:电话 OR type:file", {4, 5, 6, 8}},
        {L"type:fax", {}},
        // Dates in the shown time (here GMT), whole periods, inclusive.
        {L"date:2014", {1, 2, 5, 7, 8}},
        {L"date:2014-06", {2}},
        {L"date:2014-06-30", {2}},
        {L"date:2014-07", {}},
        {L"date:2014..2015-06", {1, 2, 5, 7, 8}},
        {L"date:2014..2015-07", {1, 2, 3, 5, 7, 8}},
        {L"date:..2013", {4}},
        {L"date:2016..", {6, 9}},
        {L"date:2013-12-31..2014-01-01", {4, 8}},
        {L"date:2015-07-01..2015-07-01", {3}},
        {L"date:2014-05 zhang", {5, 7}},
        // What the language does not know is a word; stray and unclosed parentheses; OR at an end.
        {L"foo:bar", {}},
        {L"OR", {1, 2, 6, 8}}, // the word, also in "report" and in the address "x.org"
        {L"jane OR", {1}},
        {L"OR bob", {6, 8}},
        {L")jane", {1, 4}},
        {L"(jane", {1, 4}},
        {L"(jane) )) bob", {}},
        {L"-", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {L"", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {L"()", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // A date: value that is no date: nothing, and the error.
        {L"date:2014-13", {0}},
        {L"date:2014-02-30", {0}},
        {L"jane date:spring", {0}},
        {L"date:14", {0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Run(c.query, true))
            << "query: " << std::string(c.query, c.query + wcslen(c.query));
}

TEST_F(QueryOverHistory, NamesTheTermThatIsNoDate) {
    const struct {
        const wchar_t* query;
        const wchar_t* term;
    } cases[] = {
        {L"jane date:2014-13 date:x", L"date:2014-13"},
        {L"date:\"May 2014\"", L"date:\"May 2014\""},
        {L"date:2014...2015", L"date:2014...2015"},
    };
    for (const auto& c : cases) {
        Query query;
        ASSERT_TRUE(ParseQuery(c.query, static_cast<int>(wcslen(c.query)), query));
        EXPECT_TRUE(query.failed);
        EXPECT_STREQ(c.term, query.failedTerm);
        FreeQuery(query);
    }
}

// A day of the shown time starts at its midnight, whether the list shows local time or GMT.
TEST_F(QueryOverHistory, DaysEndAtMidnightOfTheShownTime) {
    int64_t offset = LocalOffsetSeconds();
    uint32_t midnight = UnixTime(2014, 3, 1, 0, 0, 0);
    Load({
        {1, ChatMessage, static_cast<uint32_t>(midnight - offset - 30), "a", "A", "x", "#a", nullptr},
        {2, ChatMessage, static_cast<uint32_t>(midnight - offset + 30), "a", "A", "x", "#a", nullptr},
        {3, ChatMessage, midnight - 30, "a", "A", "x", "#a", nullptr},
        {4, ChatMessage, midnight + 30, "a", "A", "x", "#a", nullptr},
    });
    const struct {
        const wchar_t* query;
        bool inGmt;
        Ids expected;
    } cases[] = {
        {L"date:2014-03-01", true,
         offset == 0  ? Ids{2, 4}
         : offset > 0 ? Ids{1, 2, 4}
                      : Ids{2, 4}},
        {L"date:2014-03-01", false,
         offset == 0  ? Ids{2, 4}
         : offset > 0 ? Ids{2, 4}
                      : Ids{2, 3, 4}},
        {L"date:2014-02", false,
         offset == 0  ? Ids{1, 3}
         : offset > 0 ? Ids{1, 3}
                      : Ids{1}},
        {L"date:..2014-02-28", true,
         offset == 0  ? Ids{1, 3}
         : offset > 0 ? Ids{3}
                      : Ids{1, 3}},
        {L"date:2014-03..", false,
         offset == 0  ? Ids{2, 4}
         : offset > 0 ? Ids{2, 4}
                      : Ids{2, 3, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Run(c.query, c.inGmt)) << c.inGmt;
}

// Narrowing a term keeps searching only the texts the shorter one found, and a wider one after it
// searches everything again: the answers stay those of a fresh search.
TEST_F(QueryOverHistory, TypingAndDeletingGiveWhatAFreshSearchGives) {
    Load(History());
    const wchar_t* steps[] = {L"r",      L"re",      L"rep",  L"repo",   L"report",   L"repo", L"r",
                              L"-r",     L"-re",     L"-rep", L"f",      L"fr",       L"from", L"from:",
                              L"from:j", L"from:ja", L"jan",  L"date:2", L"date:2014"};
    for (const wchar_t* step : steps) {
        Ids typed = Run(step, true);
        QuerySearch fresh;
        std::swap(fresh, search);
        Ids alone = Run(step, true);
        std::swap(fresh, search);
        FreeQuerySearch(fresh);
        EXPECT_EQ(alone, typed) << std::string(step, step + wcslen(step));
    }
}

// A search that gives way to input (here the first two times it asks) keeps the texts it has
// folded, goes on with the next call and keeps what a search that ran through keeps.
TEST_F(QueryOverHistory, SearchThatGaveWayGoesOnWhereItStopped) {
    std::vector<std::string> messages;
    std::vector<Row> rows;
    for (uint32_t i = 0; i < 20000; i++)
        messages.push_back("text " + std::to_string(i * 7919 % 20000));
    for (uint32_t i = 0; i < 20000; i++)
        rows.push_back({i + 1, ChatMessage, 1400000000u + i, "a", "A", messages[i].c_str(), "#a", nullptr});
    Load(rows);
    struct Countdown {
        int left;
        static bool Stop(void* context) { return static_cast<Countdown*>(context)->left-- > 0; }
    } countdown = {2};
    std::wstring text = L"text 1999";
    Query query;
    ASSERT_TRUE(ParseQuery(text.c_str(), static_cast<int>(text.size()), query));
    std::vector<int> all(rows.size());
    for (size_t i = 0; i < all.size(); i++)
        all[i] = static_cast<int>(i);
    std::vector<int> kept(all.size() + 1);
    int count = 0;
    int runs = 0;
    QueryRun run;
    do {
        run = FilterQueryRows(search, query, list, all.data(), static_cast<int>(all.size()), true,
                              kept.data(), count, &Countdown::Stop, &countdown);
        runs++;
    } while (run == QueryRun::Stopped && runs < 10);
    FreeQuery(query);
    EXPECT_EQ(QueryRun::Done, run);
    EXPECT_EQ(3, runs);
    QuerySearch fresh;
    std::swap(fresh, search);
    Ids alone = Run(text, true);
    std::swap(fresh, search);
    FreeQuerySearch(fresh);
    Ids typed;
    for (int k = 0; k < count; k++)
        typed.push_back(static_cast<LogRow*>(list.GetItemAt(kept[static_cast<size_t>(k)]))->id);
    EXPECT_EQ(alone, typed);
    EXPECT_EQ(12u, alone.size()); // "text 1999", "text 11999" and "text 19990" to "text 19999"
}

TEST_F(QueryOverHistory, BadInputEndsWithoutHangOrCrash) {
    Load(History());
    std::wstring nested = std::wstring(1000, L'(') + L"jane" + std::wstring(1000, L')');
    EXPECT_EQ((Ids{1, 4}), Run(nested, true));
    std::wstring deeper = std::wstring(5000, L'(') + L"jane OR bob" + std::wstring(5000, L')');
    EXPECT_EQ((Ids{1, 4, 6, 8}), Run(deeper, true));
    EXPECT_EQ(Ids{}, Run(std::wstring(10000, L'a'), true));
    std::wstring words;
    for (int i = 0; i < 2000; i++)
        words += L"-x" + std::to_wstring(i) + L" ";
    EXPECT_EQ(9u, Run(words, true).size());
    EXPECT_EQ(9u, Run(std::wstring(10000, L'-'), true).size());
    std::wstring ors;
    for (int i = 0; i < 3000; i++)
        ors += L"OR ";
    EXPECT_EQ((Ids{1, 2, 6, 8}), Run(ors, true));
    EXPECT_EQ(9u, Run(std::wstring(3001, L'"'), true).size()); // empty phrases, the last one open
    std::wstring surrogates;
    for (int i = 0; i < 2500; i++)
        surrogates += L"\U0001F602";
    EXPECT_EQ(Ids{}, Run(surrogates, true));
    EXPECT_EQ(Ids{9}, Run(L"\xD83D", true)); // half of a pair still finds the pair
}

} // namespace
