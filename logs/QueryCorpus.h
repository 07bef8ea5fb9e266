// The folded copy of every distinct text the rows of one load refer to, searched once per query
// term instead of once per row: the same names and messages stand in most rows of a long history.
// Texts that rows use as names, chat ids or file names are kept as they are stored; texts that
// rows use as chat messages are kept as their plain text, so a search never sees markup. Built
// the first time a load is searched; a later load (another pool generation) builds it again.
#pragma once

#include <cstddef>
#include <cstdint>

class ReportListView;

// Per pool index, what a term's text was found in.
constexpr unsigned char kFoundInText = 1;  // the stored text (names, chat ids, file names)
constexpr unsigned char kFoundInPlain = 2; // the plain text of a chat message

struct QueryCorpus {
    int generation = -1;      // the pool generation it was built for
    int poolCount = 0;        // pool indexes it covers
    wchar_t* units = nullptr; // folded texts, each followed by a zero
    size_t unitCount = 0;
    size_t unitCapacity = 0;
    // Per entry: where its text starts (one more at the end), its pool index and whether it is
    // a plain text.
    size_t* starts = nullptr;
    int* pools = nullptr;
    unsigned char* plain = nullptr;
    int entryCount = 0;
    int entryCapacity = 0;
    // While a build that gave way to input waits to go on: the uses of each pool index and the
    // next index to fold.
    unsigned char* uses = nullptr;
    int nextIndex = 0;
};

// Stops a long search when it returns true; polled every few thousand texts or rows.
using QueryStopCheck = bool (*)(void* context);

// Builds the corpus for the records in the list's store unless it is current; false when it has
// no memory or was stopped (the next call goes on where it stopped, unless the pool changed).
bool PrepareCorpus(QueryCorpus& corpus, ReportListView& list, QueryStopCheck stop, void* context);
void FreeCorpus(QueryCorpus& corpus);

// The entries whose text holds the folded needle, ascending: all of them (candidates null) or
// only those among candidates; plainToo takes in the plain texts. Written to found (room for
// every candidate or every entry); -1 when stopped.
int SearchCorpus(const QueryCorpus& corpus, const wchar_t* needle, int length, bool plainToo,
                 const int* candidates, int candidateCount, int* found, QueryStopCheck stop, void* context);
// For a search made once (the command-line export): each distinct text the corpus would hold,
// folded into a scratch buffer and handed to visit, none of them kept. False without memory.
using FoldedTextVisit = void (*)(int poolIndex, bool plain, const wchar_t* folded, int length, void* context);
bool VisitFoldedTexts(ReportListView& list, FoldedTextVisit visit, void* context);
// Whether the folded needle occurs in the folded text.
bool HoldsFolded(const wchar_t* text, size_t textLength, const wchar_t* needle, int length);
