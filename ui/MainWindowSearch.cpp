#include "ui/MainWindowSearch.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>

#include "common/BoundedText.h"
#include "lang/LanguageFile.h"
#include "logs/LogRow.h"
#include "logs/StringPool.h"
#include "res/resource.h"
#include "ui/MainWindow.h"

namespace {

// A key press or a click waits: the search gives way. Key releases do not count, or every search
// would stop for the release of the key that started it.
bool InputWaits(void*) {
    if (!HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON | QS_POSTMESSAGE)))
        return false;
    MSG message;
    const UINT kinds[] = {WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN, WM_RBUTTONDOWN};
    for (UINT kind : kinds) {
        if (PeekMessageW(&message, nullptr, kind, kind, PM_NOREMOVE | PM_NOYIELD))
            return true;
    }
    return false;
}

void FreeBase(SearchState& state) {
    std::free(state.base);
    std::free(state.found);
    state.base = nullptr;
    state.found = nullptr;
    state.baseCount = 0;
    state.baseGeneration = -1;
}

int PlainTextOption(MainWindow& window) {
    return window.options ? window.options->showPlainText : 0;
}

// A box of blanks asks for nothing; anything else (a lone "-" too) is a query the status names.
bool IsBlankQuery(const TextBuffer& text) {
    for (int i = 0; text.text && text.text[i]; i++) {
        wchar_t c = text.text[i];
        if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n' && c != 0x3000)
            return false;
    }
    return true;
}

// The rows the list shows now are the base.
bool CaptureBase(MainWindow& window) {
    SearchState& state = window.search;
    LogListView& list = window.list;
    FreeBase(state);
    int count = list.rowOrder.count;
    state.base = static_cast<int*>(std::malloc(sizeof(int) * (static_cast<size_t>(count) + 1)));
    state.found = static_cast<int*>(std::malloc(sizeof(int) * (static_cast<size_t>(count) + 1)));
    if (!state.base || !state.found) {
        FreeBase(state);
        return false;
    }
    if (count > 0)
        std::memcpy(state.base, list.rowOrder.rows, sizeof(int) * static_cast<size_t>(count));
    state.baseCount = count;
    state.baseGeneration = StringPool::Generation();
    state.baseSortCode = list.sortCode;
    state.basePlainText = PlainTextOption(window);
    return true;
}

// A sort of the narrowed rows, or of the chat texts shown another way, leaves the base in the
// order before it.
bool IsBaseCurrent(MainWindow& window) {
    SearchState& state = window.search;
    if (!state.base || state.baseGeneration != StringPool::Generation() ||
        state.baseSortCode != window.list.sortCode)
        return false;
    return (state.baseSortCode & kSortColumnMask) != kChatMessageColumn ||
           state.basePlainText == PlainTextOption(window);
}

// The list shows rows (store indexes) from now on: the first of them selected and focused, at
// the top, as after a load.
void ShowRows(MainWindow& window, const int* rows, int count) {
    LogListView& list = window.list;
    HWND control = list.listControl;
    if (!control || !ReserveRows(list.rowOrder, count > 0 ? count : 1))
        return;
    // Every change of the rows costs the control a new layout of its scroll bars, about 15 ms under
    // Wine whatever the count; with painting held back the changes cost one. Only a shown control
    // is held, since letting it paint again would show a hidden one.
    bool shown = (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown)
        SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    // The control drops its selection with its rows at once, and the view forgets the selection
    // it keeps and its rows; deselecting first would cost a second change of the row count.
    SendMessageW(control, LVM_DELETEALLITEMS, 0, 0);
    if (count > 0)
        std::memcpy(list.rowOrder.rows, rows, sizeof(int) * static_cast<size_t>(count));
    list.rowOrder.count = count;
    SendMessageW(control, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), LVSICF_NOSCROLL);
    if (count > 0) {
        list.SetRowState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SendMessageW(control, LVM_SETSELECTIONMARK, 0, 0);
        SendMessageW(control, LVM_ENSUREVISIBLE, 0, FALSE);
    }
    if (shown)
        SendMessageW(control, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(control, nullptr, FALSE);
    window.UpdateStatusText();
    window.UpdateCommandStates();
    // The count is what the user waits for; the rows follow.
    UpdateWindow(window.statusBar);
}

// Every row of the filters again.
void EndSearch(MainWindow& window) {
    SearchState& state = window.search;
    KillTimer(window.window, kSearchTimerId);
    if (!state.active)
        return;
    state.active = false;
    if (IsBaseCurrent(window)) {
        ShowRows(window, state.base, state.baseCount);
    } else {
        window.list.Refresh(true);
        window.UpdateStatusText();
        window.UpdateCommandStates();
    }
    FreeBase(state);
}

// Filters the base for the parsed query and shows the result; false when it gave way to input.
bool RunSearch(MainWindow& window, bool mayStop) {
    SearchState& state = window.search;
    KillTimer(window.window, kSearchTimerId);
    if (IsBlankQuery(state.text)) {
        EndSearch(window);
        return true;
    }
    if (!state.active || !IsBaseCurrent(window)) {
        // Narrowed rows in another order: every row of the filters in that order first.
        if (state.active)
            window.list.Refresh(true);
        if (!CaptureBase(window))
            return true;
    }
    int count = 0;
    bool inGmt = window.options && window.options->showTimeInGMT;
    QueryRun run = FilterQueryRows(state.search, state.query, window.list, state.base, state.baseCount, inGmt,
                                   state.found, count, mayStop ? InputWaits : nullptr, nullptr);
    if (run == QueryRun::Stopped) {
        SetTimer(window.window, kSearchTimerId, kSearchRetryMs, nullptr);
        return false;
    }
    state.active = true;
    ShowRows(window, state.found, run == QueryRun::Done ? count : 0);
    return true;
}

bool ReadBoxText(MainWindow& window) {
    SearchState& state = window.search;
    ClearText(state.text);
    int length = window.searchBox ? GetWindowTextLengthW(window.searchBox) : 0;
    if (!state.text.Reserve(length + 1))
        return false;
    int read = length > 0 ? GetWindowTextW(window.searchBox, state.text.text, length + 1) : 0;
    state.text.text[read] = L'\0';
    state.text.length = read;
    state.text.lengthTracked = true;
    return ParseQuery(state.text.text, read, state.query);
}

} // namespace

SearchState::~SearchState() {
    text.Free();
    FreeQuery(query);
    FreeQuerySearch(search);
    std::free(base);
    std::free(found);
}

void OnSearchTextChanged(MainWindow& window) {
    if (!ReadBoxText(window))
        FreeQuery(window.search.query);
    RunSearch(window, true);
}

void OnSearchTimer(MainWindow& window) {
    RunSearch(window, true);
}

void ReapplySearch(MainWindow& window) {
    SearchState& state = window.search;
    if (!state.active)
        return;
    // Refresh has just shown every row of the filters.
    if (!CaptureBase(window)) {
        state.active = false;
        return;
    }
    RunSearch(window, false);
}

void RefreshSearchDates(MainWindow& window) {
    if (window.search.active && HasDateTerm(window.search.query))
        RunSearch(window, false);
}

int FormatSearchStatus(MainWindow& window, wchar_t* text, int capacity) {
    SearchState& state = window.search;
    if (!state.active)
        return 0;
    LogListView& list = window.list;
    int written = FormatText(text, capacity, GetString(IDS_ITEM_COUNT), list.GetRowCount());
    int selected = list.GetSelectedCount();
    if (selected > 0 && written < capacity)
        written += FormatText(text + written, capacity - written, GetString(IDS_SELECTED_COUNT), selected);
    if (written < capacity) {
        if (state.query.failed)
            written += FormatText(text + written, capacity - written, GetString(IDS_QUERY_NOT_A_DATE),
                                  state.query.failedTerm);
        else
            written += FormatText(text + written, capacity - written, GetString(IDS_QUERY_SHOWN),
                                  state.text.text ? state.text.text : L"");
    }
    if (list.conversation.active && written < capacity)
        written += FormatText(text + written, capacity - written, GetString(IDS_QUERY_CONVERSATION),
                              list.conversation.name);
    return written;
}

void FocusSearchBox(MainWindow& window) {
    if (!window.searchBox)
        return;
    SetFocus(window.searchBox);
    SendMessageW(window.searchBox, EM_SETSEL, 0, -1);
}
