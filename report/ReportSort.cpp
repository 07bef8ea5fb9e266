// Sorting by one column: the control orders its rows through CompareRows; the item store itself
// is never reordered, so the rows' store indexes stay valid.
#include "report/ReportListView.h"

#include "report/TextCompare.h"

int ReportListView::CompareItems(int column, ReportItem* a, ReportItem* b) {
    return a->CompareTo(column, b);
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
    SendMessageW(listControl, LVM_SORTITEMS, reinterpret_cast<WPARAM>(this),
                 reinterpret_cast<LPARAM>(&ReportListView::CompareRows));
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
