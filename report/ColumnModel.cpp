// Widths and display order of the columns, read from and written to the list control, or taken
// from the view's own layout when there is no control (the command-line export).
#include "report/ReportListView.h"

#include <cstdlib>

constexpr int kMaxAppliedWidth = 2000; // wider stored values are damaged: only the position is used
constexpr int kLocalColumns = 64;      // columns counted on the stack; more take the heap

void ReportListView::InsertColumns() {
    for (int i = 0; i < columnCount; i++) {
        const ColumnDef& def = columnDefs[i];
        LVCOLUMNW column = {};
        column.mask = static_cast<UINT>(def.listColumnMask);
        column.fmt = def.format;
        column.cx = def.defaultWidth;
        column.pszText = const_cast<wchar_t*>(def.title);
        SendMessageW(listControl, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
}

void ReportListView::CaptureColumnLayout(ColumnLayout& layout) {
    if (!listControl)
        return;
    for (int i = 0; i < layout.count; i++)
        layout.entries[i] = ColumnPlacement{0, 0};
    for (int i = 0; i < layout.count; i++) {
        LVCOLUMNW column = {};
        column.mask = LVCF_WIDTH | LVCF_ORDER;
        if (SendMessageW(listControl, LVM_GETCOLUMNW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&column))) {
            layout.entries[i].width = static_cast<int16_t>(column.cx);
            layout.entries[i].position = static_cast<int16_t>(column.iOrder);
        }
    }
}

// Setting a column's order reorders the header, but Wine's list control goes on laying out its
// cells by the order it had before (its hit test finds the old columns under the new headers)
// until it is handed a whole order. The header's own order, set again, makes it follow.
static void FollowHeaderOrder(HWND control) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(control, LVM_GETHEADER, 0, 0));
    int count = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    if (count <= 0)
        return;
    int localOrder[kLocalColumns];
    int* order = localOrder;
    if (count > kLocalColumns) {
        order = static_cast<int*>(std::malloc(sizeof(int) * count));
        if (!order)
            return;
    }
    if (SendMessageW(control, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(count),
                     reinterpret_cast<LPARAM>(order)))
        SendMessageW(control, LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(count),
                     reinterpret_cast<LPARAM>(order));
    if (order != localOrder)
        std::free(order);
}

void ReportListView::ApplyColumnLayout(const ColumnLayout& layout) {
    if (!listControl)
        return;
    // A missing, zeroed or damaged value puts several columns at position 0: keep the control's
    // own layout then.
    int atFirstPosition = 0;
    for (int i = 0; i < layout.count; i++) {
        if (layout.entries[i].position == 0)
            atFirstPosition++;
    }
    if (atFirstPosition >= 2)
        return;
    for (int position = 0; position < layout.count; position++) {
        int j = 0;
        while (j < layout.count && layout.entries[j].position != position)
            j++;
        if (j == layout.count)
            continue;
        int width = layout.entries[j].width;
        LVCOLUMNW column = {};
        column.iOrder = position;
        if (width >= 0 && width < kMaxAppliedWidth) {
            column.mask = LVCF_WIDTH | LVCF_ORDER;
            column.cx = width;
        } else {
            column.mask = LVCF_ORDER;
        }
        SendMessageW(listControl, LVM_SETCOLUMNW, static_cast<WPARAM>(j), reinterpret_cast<LPARAM>(&column));
    }
    FollowHeaderOrder(listControl);
}

bool ReportListView::GetColumnPlacement(int column, int& position, int& width) {
    if (listControl) {
        LVCOLUMNW lvColumn = {};
        lvColumn.mask = LVCF_WIDTH | LVCF_ORDER;
        if (!SendMessageW(listControl, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                          reinterpret_cast<LPARAM>(&lvColumn)))
            return false;
        position = lvColumn.iOrder;
        width = lvColumn.cx;
        return true;
    }
    if (column < 0 || column >= columnLayout.count)
        return false;
    position = columnLayout.entries[column].position;
    width = columnLayout.entries[column].width;
    return true;
}

void ReportListView::ComputeVisibleColumns() {
    visibleColumnCount = 0;
    if (!visibleColumns || columnCount <= 0)
        return;
    // The display position of every shown column, -1 for a hidden one.
    int localPositions[kLocalColumns];
    int* positions = localPositions;
    if (columnCount > kLocalColumns) {
        positions = static_cast<int*>(std::malloc(sizeof(int) * columnCount));
        if (!positions)
            return;
    }
    for (int i = 0; i < columnCount; i++) {
        int position = 0;
        int width = 0;
        if (!GetColumnPlacement(i, position, width) || width <= 0) {
            positions[i] = -1;
            continue;
        }
        if (position < 0)
            position = 0;
        if (position > columnCount - 1)
            position = columnCount - 1;
        positions[i] = position;
    }
    for (int position = 0; position < columnCount; position++) {
        for (int i = 0; i < columnCount; i++) {
            if (positions[i] == position)
                visibleColumns[visibleColumnCount++] = i;
        }
    }
    if (positions != localPositions)
        std::free(positions);
}
