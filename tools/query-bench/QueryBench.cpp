// Loads one profile folder into a LogListView without a control, then runs the queries a user
// types into the search box, one prefix per keystroke, through the same search the window keeps
// between keystrokes, and prints the time of each and how many rows it kept. The first search of a
// load also folds the distinct texts; it is printed on its own line.
//   query_bench <folder>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

#include "logs/LogListView.h"
#include "logs/Query.h"
#include "logs/QueryCorpus.h"
#include "logs/QueryMatch.h"
#include "logs/StringPool.h"
#include "settings/Options.h"
#include "tools/BenchClock.h"
// Last: it bans the unbounded copies that the system headers still declare.
#include "common/BoundedText.h"

namespace {

double RunQuery(QuerySearch& search, LogListView& list, const std::vector<int>& rows, std::vector<int>& kept,
                const wchar_t* text, int length, int& count) {
    double start = Seconds();
    Query query;
    ParseQuery(text, length, query);
    FilterQueryRows(search, query, list, rows.data(), static_cast<int>(rows.size()), false, kept.data(),
                    count, nullptr, nullptr);
    FreeQuery(query);
    return Seconds() - start;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: query_bench <profile folder>\n");
        return 2;
    }
    static Options options;
    CopyText(options.logsFolder, argv[1]);
    SetProgramOptions(&options);
    LogListView list;
    list.InitializeLogList(nullptr, 0);
    double start = Seconds();
    list.LoadItems();
    std::printf("load                         %8.3f s  (%d rows, %d distinct texts)\n", Seconds() - start,
                list.itemCount, StringPool::Count());
    std::vector<int> rows(static_cast<size_t>(list.itemCount));
    for (int i = 0; i < list.itemCount; i++)
        rows[static_cast<size_t>(i)] = i;
    std::vector<int> kept(rows.size() + 1);
    QuerySearch search;
    int count = 0;
    start = Seconds();
    PrepareCorpus(search.corpus, list, nullptr, nullptr);
    std::printf("fold the distinct texts      %8.3f s  (%d texts, %u units)\n", Seconds() - start,
                search.corpus.entryCount, static_cast<unsigned>(search.corpus.unitCount));
    FreeCorpus(search.corpus);
    double first = RunQuery(search, list, rows, kept, L"zzzz", 4, count);
    std::printf("first search (folds texts)   %8.3f s\n", first);
    const wchar_t* typed[] = {L"#987654",      L"good", L"from:alice",
                              L"date:2013-06", L"-ok",  L"\"see you tomorrow\""};
    for (const wchar_t* text : typed) {
        int length = static_cast<int>(std::wcslen(text));
        std::printf("%ls:", text);
        for (int i = 1; i <= length; i++) {
            double seconds = RunQuery(search, list, rows, kept, text, i, count);
            std::printf(" %.0f ms (%d)", seconds * 1000, count);
        }
        std::printf("\n");
    }
    FreeQuerySearch(search);
    list.ReleaseItems();
    return 0;
}
