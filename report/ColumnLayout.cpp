/*
 * Allocates and frees the entry array of a column layout; creating frees what the layout held
 * before, so it must be handed an initialised one.
 */
#include "report/ColumnDef.h"

#include <cstdlib>

constexpr int16_t kInitialColumnWidth = 100;

bool CreateColumnLayout(ColumnLayout& layout, HWND control, int count) {
    FreeColumnLayout(layout);
    layout.control = control;
    // With no columns the layout stays empty, its entries null, and that counts as success.
    if (count <= 0)
        return true;
    auto* entries = static_cast<ColumnPlacement*>(std::malloc(sizeof(ColumnPlacement) * count));
    if (!entries)
        return false;
    for (int i = 0; i < count; i++) {
        entries[i].width = kInitialColumnWidth;
        entries[i].position = static_cast<int16_t>(i);
    }
    layout.entries = entries;
    layout.count = count;
    return true;
}

void FreeColumnLayout(ColumnLayout& layout) {
    std::free(layout.entries);
    layout.entries = nullptr;
    layout.count = 0;
}
