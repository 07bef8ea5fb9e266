// Find over the log list: the answer of the generic search (any cell's text holds the request's
// text), with the answer for each pooled text and each action type text kept for the request,
// so that only the record number, the time and the duration are made and searched row by row.
#include "logs/LogListView.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "logs/StringPool.h"
// Last: it bans the unbounded copies that the system headers still declare.
#include "common/BoundedText.h"

namespace {

constexpr DWORD kMatchFlags = FR_WHOLEWORD | FR_MATCHCASE;
constexpr int kActionTypeColumn = 1;

// Answers kept from an earlier request, or another load, are dropped; false when there is no
// room for them (every text is then searched as it comes).
bool PrepareMemo(FindMemo& memo, const wchar_t* wanted, DWORD flags) {
    int generation = StringPool::Generation();
    int count = StringPool::Count();
    bool same = memo.answers && memo.generation == generation && memo.flags == (flags & kMatchFlags) &&
                std::wcscmp(memo.text, wanted) == 0;
    if (same && count <= memo.answerCount)
        return true;
    if (!same) {
        FreeFindMemo(memo);
        memo.answers = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(count) + 1, 1));
        if (!memo.answers)
            return false;
    } else {
        // Texts were pooled since (a conversation's key): room for their answers.
        auto* grown = static_cast<unsigned char*>(std::realloc(memo.answers, static_cast<size_t>(count) + 1));
        if (!grown)
            return false;
        std::memset(grown + memo.answerCount, 0, static_cast<size_t>(count - memo.answerCount) + 1);
        memo.answers = grown;
    }
    memo.answerCount = count;
    memo.generation = generation;
    memo.flags = flags & kMatchFlags;
    CopyText(memo.text, wanted);
    // A text cut to fit would answer another request.
    return std::wcscmp(memo.text, wanted) == 0;
}

bool PooledMatches(FindMemo& memo, LogRow& row, int column, int index, bool plain, wchar_t* buffer) {
    if (index < 0 || index >= memo.answerCount)
        return FindMatchesText(row.GetCellText(column, buffer), memo.text, memo.flags);
    int shift = plain ? 2 : 0;
    int known = (memo.answers[index] >> shift) & 3;
    if (known == 0) {
        known = FindMatchesText(row.GetCellText(column, buffer), memo.text, memo.flags) ? 1 : 2;
        memo.answers[index] = static_cast<unsigned char>(memo.answers[index] | (known << shift));
    }
    return known == 1;
}

bool TypeMatches(FindMemo& memo, const wchar_t* text) {
    for (int i = 0; i < memo.typeCount; i++) {
        if (memo.typeTexts[i] == text)
            return memo.typeMatches[i];
    }
    bool matches = FindMatchesText(text, memo.text, memo.flags);
    if (memo.typeCount < kFindMemoTypes) {
        memo.typeTexts[memo.typeCount] = text;
        memo.typeMatches[memo.typeCount++] = matches;
    }
    return matches;
}

} // namespace

void FreeFindMemo(FindMemo& memo) {
    std::free(memo.answers);
    memo = FindMemo();
}

bool LogListView::MatchesFind(ReportItem* item, FINDREPLACEW* request) {
    if (!PrepareMemo(findMemo, findText, request->Flags))
        return ReportListView::MatchesFind(item, request);
    auto& row = *static_cast<LogRow*>(item);
    wchar_t* buffer = textBuffers[0].text;
    for (int column = 0; column < columnCount; column++) {
        if (!IsColumnSearchable(column))
            continue;
        int index = -1;
        bool plain = false;
        bool matches;
        if (row.GetPooledText(column, index, plain))
            matches = PooledMatches(findMemo, row, column, index, plain, buffer);
        else if (column == kActionTypeColumn)
            matches = TypeMatches(findMemo, row.GetCellText(column, buffer));
        else
            matches = FindMatchesText(row.GetCellText(column, buffer), findMemo.text, findMemo.flags);
        if (matches)
            return true;
    }
    return false;
}
