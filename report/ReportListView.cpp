// Set-up, the item store and the loading progress of the report list.
#include "report/ReportListView.h"

#include "common/BoundedText.h"
#include "common/GrowArray.h"
#include "lang/LanguageFile.h"

#include <cstdlib>
#include <cstring>

static void FreeColumnTables(ReportListView& view) {
    std::free(view.columnDefs);
    std::free(view.visibleColumns);
    view.columnDefs = nullptr;
    view.visibleColumns = nullptr;
    FreeColumnLayout(view.columnLayout);
}

ReportListView::~ReportListView() {
    FreeColumnTables(*this);
    for (TextBuffer& buffer : textBuffers)
        buffer.Free();
    displayText.Free();
    FreeRowOrder(rowOrder);
    ReleaseItems();
    // The header does not own its image list; the row images belong to the list control, which
    // destroys its small image list with itself.
    if (headerImages)
        ImageList_Destroy(headerImages);
}

void* ReportListView::GetItemBuffer() {
    return &items;
}

void ReportListView::ReleaseItems() {
    if (recordSize > 0) {
        for (int i = 0; i < itemCount; i++)
            GetItemAt(i)->Release();
    }
    std::free(items);
    items = nullptr;
    itemCount = 0;
    itemCapacity = 0;
}

void ReportListView::Initialize(HWND control, int descendingArrow) {
    recordSize = GetRecordSize();
    FreeColumnTables(*this);
    // A store left from an earlier set-up would be copied with a capacity of 0, that is not at
    // all, by the next growth: release it instead of losing its records.
    ReleaseItems();
    listControl = control;
    rowOrder.count = 0;

    int tableCount = 0;
    const ColumnTableEntry* table = GetColumnTable(tableCount);
    if (!table || tableCount < 0)
        tableCount = 0;
    columnCount = tableCount;
    if (columnCount > 0) {
        columnDefs = static_cast<ColumnDef*>(std::calloc(columnCount, sizeof(ColumnDef)));
        visibleColumns = static_cast<int*>(std::calloc(columnCount, sizeof(int)));
    }
    if (columnDefs) {
        for (int i = 0; i < columnCount; i++) {
            columnDefs[i].columnIndex = i;
            columnDefs[i].title = L"";
            columnDefs[i].outputName = L"";
        }
        for (int i = 0; i < tableCount; i++) {
            const ColumnTableEntry& entry = table[i];
            if (entry.columnIndex < 0 || entry.columnIndex >= columnCount)
                continue;
            ColumnDef& def = columnDefs[entry.columnIndex];
            def.columnIndex = entry.columnIndex;
            def.listColumnMask = entry.listColumnMask;
            def.format = entry.format;
            def.defaultWidth = entry.defaultWidth;
            def.title = GetString(entry.titleStringId);
            CopyText(def.htmlWidth, entry.htmlWidth ? entry.htmlWidth : L"");
            def.noWrap = entry.noWrap;
            def.tabularWidth = entry.tabularWidth;
            def.outputName = GetString(entry.titleStringId | kBuiltInOnly);
        }
    } else {
        columnCount = 0;
    }

    ascendingArrowImage = 0;
    descendingArrowImage = descendingArrow;
    visibleColumnCount = columnCount;
    itemGrowStep = 32;
    CreateColumnLayout(columnLayout, control, columnCount);

    resortOnRefresh = true;
    selectFirstOnRefresh = true;
    progressInterval = 50;
    for (TextBuffer& buffer : textBuffers)
        buffer.Reserve(GetTextBufferSize());
    displayText.Reserve(GetTextBufferSize());
}

ReportItem* ReportListView::AddItem(ReportItem* record) {
    record->image = -1;
    // Whole steps of itemGrowStep, but half the store at least each time: one step at a time
    // would copy the whole store every few dozen records, quadratic in a long history.
    int fitIndex = itemCount;
    if (itemCount >= itemCapacity)
        fitIndex += itemCount / 2;
    void* block = items;
    if (!GrowArray(itemCapacity, fitIndex, block, recordSize, itemGrowStep) &&
        !GrowArray(itemCapacity, itemCount, block, recordSize, itemGrowStep))
        return nullptr; // the heap is exhausted: the record is not stored
    items = static_cast<char*>(block);
    ReportItem* stored = GetItemAt(itemCount);
    std::memcpy(static_cast<void*>(stored), static_cast<const void*>(record), recordSize);
    itemCount++;
    OnItemAdded();
    return stored;
}

void ReportListView::OnItemAdded() {
    if (!statusBar || progressInterval <= 0 || itemCount % progressInterval != 0)
        return;
    // The status bar paints itself, every part, each time its text changes: in a long load that
    // took longer than the load, for texts nobody can read at that pace. A text goes out when the
    // last one is kProgressPaintMs old; a newer one waits for that, or for the end of the load.
    DWORD now = GetTickCount();
    if (lastProgressTime != 0 && now - lastProgressTime < kProgressPaintMs) {
        pendingProgress = itemCount;
        return;
    }
    lastProgressTime = now ? now : 1;
    pendingProgress = 0;
    SendProgress(itemCount);
}

void ReportListView::EndProgress() {
    if (pendingProgress > 0)
        SendProgress(pendingProgress);
    pendingProgress = 0;
    lastProgressTime = 0;
}

void ReportListView::SendProgress(int count) {
    const wchar_t* format = statusBar ? GetProgressFormat() : nullptr;
    if (!format)
        return;
    wchar_t text[kLabelBufferSize];
    FormatText(text, format, count);
    SendMessageW(statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text));
}
