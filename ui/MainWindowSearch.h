// The search box's query over the log list: what the box holds, the parsed query, the search's
// kept texts and the rows the query narrows (the base: the rows the kind and conversation filters
// show, in their displayed order). Each change of the box filters the base again; a keystroke that
// arrives meanwhile stops the search, which a timer starts again once the keys are taken. Nothing
// of it is stored in the configuration.
#pragma once

#include <windows.h>

#include "common/TextBuffer.h"
#include "logs/Query.h"
#include "logs/QueryMatch.h"

class MainWindow;

constexpr UINT_PTR kSearchTimerId = 261;
constexpr UINT kSearchRetryMs = 10;

struct SearchState {
    SearchState() = default;
    SearchState(const SearchState&) = delete;
    SearchState& operator=(const SearchState&) = delete;
    ~SearchState();

    TextBuffer text;     // the box's text
    Query query;         // parsed from text
    bool active = false; // a query narrows the rows now
    QuerySearch search;
    int* base = nullptr;
    int baseCount = 0;
    int baseGeneration = -1;
    int baseSortCode = -1;
    int basePlainText = -1;
    int* found = nullptr; // room for baseCount rows
};

// The box's text changed: filter the rows for it (or bring every row back when it is empty).
void OnSearchTextChanged(MainWindow& window);
// The timer of a search that gave way to a keystroke.
void OnSearchTimer(MainWindow& window);
// After Refresh put every row of the filters back: the query narrows them again.
void ReapplySearch(MainWindow& window);
// The query's dates follow the shown time: after the time-zone option changed.
void RefreshSearchDates(MainWindow& window);
// The status text while a query is on: the count of rows shown as string 4 gives it, the
// selected count, then the query (or the term that is no date) and the conversation; 0 (nothing
// written) while no query is on.
int FormatSearchStatus(MainWindow& window, wchar_t* text, int capacity);
// Ctrl+E: the focus to the box, its text selected.
void FocusSearchBox(MainWindow& window);
