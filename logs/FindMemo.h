// What a Find over the log list learnt of each distinct text: the same few thousand names and
// messages stand in most of a million rows, so each is searched once per request, and a Find
// Next that meets no match looks at every row without searching their texts again.
#pragma once

#include <windows.h>

#include "report/ReportListView.h"

constexpr int kFindMemoTypes = 8; // action type texts remembered

struct FindMemo {
    // The request the answers are for: its text, its case and whole-cell flags, and the load.
    wchar_t text[kFindTextSize] = {};
    DWORD flags = 0;
    int generation = -1;
    // Per pool index: bits 0-1 the answer for the text itself, bits 2-3 for its plain text
    // (0 not yet asked, 1 matches, 2 does not).
    unsigned char* answers = nullptr;
    int answerCount = 0;
    // The answers for the action type texts, by the address the language gives each.
    const wchar_t* typeTexts[kFindMemoTypes] = {};
    bool typeMatches[kFindMemoTypes] = {};
    int typeCount = 0;
};

void FreeFindMemo(FindMemo& memo);
