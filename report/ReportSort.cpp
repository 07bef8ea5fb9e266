// Sorting by one column: the rows' displayed order is sorted stably through CompareRows, as the
// list control's own merge sort did when it held the rows; the item store itself is never
// reordered, so the rows' store indexes stay valid. Selection, focus and the selection mark stay
// with their records, as they did in the control.
#include "report/ReportListView.h"

#include "report/TextCompare.h"
#include "report/TextRank.h"

#include <cstdlib>

int ReportListView::CompareItems(int column, ReportItem* a, ReportItem* b) {
    return a->CompareTo(column, b);
}

SortKeyKind ReportListView::GetSortKeyKind(int) {
    return SortKeyKind::Record;
}

uint64_t ReportListView::GetSortNumber(int, ReportItem*) {
    return 0;
}

void ReportListView::SortByColumn(int code, bool keepDirection) {
    // A click on the column already sorted reverses it; any other column starts ascending.
    if (!keepDirection && (sortCode & kSortColumnMask) == code)
        code = sortCode ^ kSortDescending;
    sortCode = code;

    if (headerImages) {
        HWND header = reinterpret_cast<HWND>(SendMessageW(listControl, LVM_GETHEADER, 0, 0));
        // Header items are addressed by column index, so the arrow follows its column wherever
        // the user dragged it.
        for (int i = 0; i < columnCount; i++) {
            HDITEMW item = {};
            item.mask = HDI_FORMAT;
            item.fmt = HDF_STRING;
            SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
        HDITEMW item = {};
        item.mask = HDI_FORMAT | HDI_IMAGE;
        item.fmt = HDF_STRING | HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
        item.iImage = (code & kSortDescending) ? descendingArrowImage : ascendingArrowImage;
        SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(code & kSortColumnMask),
                     reinterpret_cast<LPARAM>(&item));
    }

    activeSortCode = code;
    SortRows();
}

static int CompareStored(int a, int b, void* view) {
    return ReportListView::CompareRows(a, b, reinterpret_cast<LPARAM>(view));
}

// The same order as CompareRows gives, from one key per row: the row type's number, or the rank
// of the display text. Descending order inverts the keys, so equal rows still keep their order.
// False when the texts cannot be kept for the sort or the heap has no room; nothing has moved then.
bool ReportListView::SortRowsByKeys(SortKeyKind kind) {
    int rows = rowOrder.count;
    int column = activeSortCode & kSortColumnMask;
    auto* entries = static_cast<SortEntry*>(std::malloc(sizeof(SortEntry) * static_cast<size_t>(rows)));
    auto* scratch = static_cast<SortEntry*>(std::malloc(sizeof(SortEntry) * static_cast<size_t>(rows)));
    bool ready = entries && scratch;
    if (ready && kind == SortKeyKind::Number) {
        for (int row = 0; row < rows; row++)
            entries[row].key = GetSortNumber(column, GetItemAt(rowOrder.rows[row]));
    } else if (ready) {
        auto* texts = static_cast<const wchar_t**>(std::malloc(sizeof(wchar_t*) * static_cast<size_t>(rows)));
        auto* ranks = static_cast<uint64_t*>(std::malloc(sizeof(uint64_t) * static_cast<size_t>(rows)));
        ready = texts && ranks && textBuffers[0].text;
        // A text formatted into the scratch buffer lasts only until the next row's.
        for (int row = 0; ready && row < rows; row++) {
            texts[row] = GetItemAt(rowOrder.rows[row])->GetCellText(column, textBuffers[0].text);
            ready = texts[row] && texts[row] != textBuffers[0].text;
        }
        ready = ready && RankTexts(texts, rows, ranks);
        for (int row = 0; ready && row < rows; row++)
            entries[row].key = ranks[row];
        std::free(texts);
        std::free(ranks);
    }
    if (ready) {
        bool descending = (activeSortCode & kSortDescending) != 0;
        for (int row = 0; row < rows; row++) {
            entries[row].index = rowOrder.rows[row];
            if (descending)
                entries[row].key = ~entries[row].key;
        }
        // Rows already in order (a reload, sorted as it is stored) stay as they are.
        int row = 1;
        while (row < rows && entries[row - 1].key <= entries[row].key)
            row++;
        if (row < rows) {
            StableSortEntries(entries, rows, scratch);
            for (row = 0; row < rows; row++)
                rowOrder.rows[row] = entries[row].index;
        }
    }
    std::free(entries);
    std::free(scratch);
    return ready;
}

// The row a state is on, as a store index, or -1.
static int RecordOfRow(const RowOrder& order, int row) {
    return row >= 0 && row < order.count ? order.rows[row] : -1;
}

constexpr int kFewSelected = 64; // selected rows that a sort clears one by one

void ReportListView::SortRows() {
    if (!listControl)
        return;
    SyncRowOrder();
    int rows = rowOrder.count;
    if (rows < 2)
        return;

    // Which records carry the selection, the focus and the selection mark. A selection of every
    // row or of none stays as it is, and so does one that the view keeps, on its records.
    int selected = GetSelectedCount();
    bool moveSelection = !keptSelection.active && selected > 0 && selected < rows;
    int focusRecord = RecordOfRow(rowOrder, GetFocusedRow());
    int markRecord =
        RecordOfRow(rowOrder, static_cast<int>(SendMessageW(listControl, LVM_GETSELECTIONMARK, 0, 0)));
    int topRow = static_cast<int>(SendMessageW(listControl, LVM_GETTOPINDEX, 0, 0));
    // The records of the selected rows, marked in a bit per store index, and the rows of a few.
    KeptSelection marked;
    int fewRows[kFewSelected];
    moveSelection = moveSelection && ReserveKeptMarks(marked, itemCount);
    if (moveSelection) {
        int row = -1;
        for (int found = 0; found < selected; found++) {
            row = NextSelectedRow(row);
            int index = RecordOfRow(rowOrder, row);
            if (index < 0) {
                selected = found;
                break;
            }
            if (found < kFewSelected)
                fewRows[found] = row;
            SetKeptMark(marked, index, true);
        }
    }

    SortKeyKind kind = GetSortKeyKind(activeSortCode & kSortColumnMask);
    if (kind == SortKeyKind::Record || !SortRowsByKeys(kind)) {
        int* scratch = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(rows)));
        // Without room the rows stay in their order.
        if (scratch)
            StableSortRows(rowOrder.rows, rows, scratch, &CompareStored, this);
        std::free(scratch);
    }

    movingSelection = true;
    // Moving a selection sets rows one by one; after a reload there is none to move, so the
    // host's own hold on painting during the reload is never lifted here.
    bool holdPainting = moveSelection && HoldPainting();
    if (moveSelection) {
        if (selected <= kFewSelected) {
            bool fullRow = PauseFullRowSelect();
            for (int i = 0; i < selected; i++)
                SendRowState(fewRows[i], 0, LVIS_SELECTED);
            SelectMarkedRows(marked);
            ResumeFullRowSelect(fullRow);
        } else {
            // The control would set the rows one by one, which on a long history takes seconds:
            // the view keeps the selection from here on, marked by record, and the control's own
            // goes in one step.
            DropSelection();
            KeepSelection(marked);
            marked = KeptSelection();
        }
    }
    std::free(marked.marks);
    int focusRow = -1;
    int markRow = -1;
    for (int row = 0; row < rows && (focusRecord >= 0 || markRecord >= 0); row++) {
        if (rowOrder.rows[row] == focusRecord) {
            focusRow = row;
            focusRecord = -1;
        }
        if (rowOrder.rows[row] == markRecord) {
            markRow = row;
            markRecord = -1;
        }
    }
    if (focusRow >= 0)
        SendRowState(focusRow, LVIS_FOCUSED, LVIS_FOCUSED);
    SendMessageW(listControl, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(markRow));
    KeepTopRow(topRow);
    movingSelection = false;
    if (holdPainting)
        ResumePainting();
    else
        InvalidateRect(listControl, nullptr, FALSE);
}

void ReportListView::SelectMarkedRows(const KeptSelection& marked) {
    int rows = rowOrder.count;
    // When most rows are selected, every row is selected and the others are cleared, which is the
    // shorter of the two.
    bool most = marked.count > rows / 2;
    if (most)
        SendRowState(-1, LVIS_SELECTED, LVIS_SELECTED);
    // The control joins a row to a neighbouring range of its selection only after walking all its
    // ranges, but finds the place of a row that stands alone by halving them. So the rows next to
    // another changed row go first, while the ranges are few, and the lone rows after them; each
    // pass from the first row down.
    for (int pass = 0; pass < 2; pass++) {
        bool joining = pass == 0;
        for (int row = 0; row < rows; row++) {
            if (IsKeptMark(marked, rowOrder.rows[row]) == most)
                continue;
            bool joins = (row > 0 && IsKeptMark(marked, rowOrder.rows[row - 1]) != most) ||
                         (row + 1 < rows && IsKeptMark(marked, rowOrder.rows[row + 1]) != most);
            if (joins == joining)
                SendRowState(row, most ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        }
    }
}

// The control scrolls to a row that gets the focus; a sort of its own rows leaves the view where it
// was, and so does this one.
void ReportListView::KeepTopRow(int topRow) {
    int nowTop = static_cast<int>(SendMessageW(listControl, LVM_GETTOPINDEX, 0, 0));
    if (nowTop == topRow || topRow < 0)
        return;
    RECT rect = {};
    rect.left = LVIR_BOUNDS;
    if (!SendMessageW(listControl, LVM_GETITEMRECT, static_cast<WPARAM>(nowTop), reinterpret_cast<LPARAM>(&rect)))
        return;
    int rowHeight = rect.bottom - rect.top;
    SendMessageW(listControl, LVM_SCROLL, 0, static_cast<LPARAM>((topRow - nowTop) * rowHeight));
}

int CALLBACK ReportListView::CompareRows(LPARAM p1, LPARAM p2, LPARAM viewParam) {
    auto* view = reinterpret_cast<ReportListView*>(viewParam);
    ReportItem* a = view->GetItemAt(static_cast<int>(p1));
    ReportItem* b = view->GetItemAt(static_cast<int>(p2));
    int column = view->activeSortCode & kSortColumnMask;
    int result = view->CompareItems(column, a, b);
    if (result == kNoOwnOrder)
        result = CompareAsciiNoCase(a->GetCellText(column, view->textBuffers[0].text),
                                    b->GetCellText(column, view->textBuffers[1].text));
    if (view->activeSortCode & kSortDescending)
        result = -result;
    return result;
}
