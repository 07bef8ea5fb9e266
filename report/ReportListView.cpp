// Set-up, the item store and the loading progress of the report list.
#include "report/ReportListView.h"

#include "common/BoundedText.h"
#include "common/ReservedBlock.h"
#include "lang/LanguageFile.h"

#include <climits>
#include <cstdint>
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
    DetachListProc();
    std::free(keptSelection.marks);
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
    // The kept selection marks records by their place in the store.
    ForgetKeptSelection();
    if (recordSize > 0) {
        for (int i = 0; i < itemCount; i++)
            GetItemAt(i)->Release();
    }
    FreeReservedBlock(itemBlock);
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
    if (listControl != control)
        DetachListProc();
    listControl = control;
    AttachListProc();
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

// Makes room for at least `capacity` records; false when the system has none.
bool ReportListView::GrowItemStore(int capacity) {
    uint64_t bytes = static_cast<uint64_t>(capacity) * static_cast<uint64_t>(recordSize);
    if (bytes > SIZE_MAX || !GrowReservedBlock(itemBlock, static_cast<size_t>(bytes)))
        return false;
    items = itemBlock.base;
    itemCapacity = capacity;
    return true;
}

ReportItem* ReportListView::AddItem(ReportItem* record) {
    record->image = -1;
    if (itemCount >= itemCapacity) {
        // Whole steps of itemGrowStep, and a quarter of the store at least: the records stay
        // where they are, but each growth commits pages through a call to the system.
        int step = itemGrowStep > 0 ? itemGrowStep : 1;
        if (itemCount > INT_MAX - step)
            return nullptr; // the count would not fit
        int needed = (itemCount / step + 1) * step;
        int quarter = (itemCount / 4 + step - 1) / step * step;
        int larger = needed <= INT_MAX - quarter ? needed + quarter : needed;
        if (!GrowItemStore(larger) && !GrowItemStore(needed))
            return nullptr; // no memory left: the record is not stored
    }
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
