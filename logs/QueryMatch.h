// Runs a parsed query over the rows of a log list. Each text term is looked up once in the
// folded distinct texts (QueryCorpus.h), giving an answer per pool index, so that a row costs a
// few lookups; the entries a term found are kept, and the next query whose term adds to that text
// ("#98" after "#9") searches only those.
//   QuerySearch search;                     // kept for the list's whole life
//   FilterQueryRows(search, query, list, rows, count, inGmt, out, outCount, stop, context);
#pragma once

#include "logs/Query.h"
#include "logs/QueryCorpus.h"

class ReportListView;

constexpr int kKeptTerms = 16; // text terms of the last query whose entries are kept

struct KeptTerm {
    QueryField field = QueryField::Any;
    wchar_t* text = nullptr; // folded
    int length = 0;
    int* entries = nullptr;
    int entryCount = 0;
};

struct QuerySearch {
    QueryCorpus corpus;
    KeptTerm kept[kKeptTerms];
    int keptCount = 0;
    int keptGeneration = -1;
};

void FreeQuerySearch(QuerySearch& search);

enum class QueryRun { Done, Stopped, NoMemory };

// The rows (store indexes, in order) that query keeps among count rows, in their order, into out
// (room for count); dates are those the list shows, in GMT or local time. A failed query keeps
// none.
QueryRun FilterQueryRows(QuerySearch& search, const Query& query, ReportListView& list, const int* rows,
                         int count, bool inGmt, int* out, int& outCount, QueryStopCheck stop, void* context);
// The same once over every stored record (0 .. the store's count - 1), in load order, for a
// search that no keystroke follows: the texts are searched as they are folded and none is kept.
QueryRun FilterStoredRowsOnce(const Query& query, ReportListView& list, bool inGmt, int* out, int& outCount);
