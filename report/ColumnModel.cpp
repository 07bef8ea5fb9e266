// Widths and display order of the columns, read from and written to the list control, or taken
// from the view's own layout when there is no control (the command-line export).
#include "report/ReportListView.h"

#include <cstdlib>

constexpr int kMaxAppliedWidth = 2000; // wider stored values are damaged: only the position is used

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
    constexpr int kLocalColumns = 64;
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
