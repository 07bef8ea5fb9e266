// Column definitions and the column layout of a report list. A column always exists in the list
// control; it is hidden by giving it width 0. The layout's entries, as they lie in memory, are the
// "Columns" setting.
#pragma once

#include <windows.h>
#include <cstdint>

struct ColumnDef {
    // Display part
    int columnIndex;
    int listColumnMask; // LVCF_* passed when the column is inserted
    int format;         // LVCFMT_*
    int defaultWidth;   // pixels
    const wchar_t* title; // in the static table a string id (MAKEINTRESOURCE); then GetString(id)
    // Output part, read by the writers
    wchar_t htmlWidth[4]; // width attribute of the HTML header cell when not empty
    int noWrap;
    int tabularWidth;        // characters in the tabular text format
    const wchar_t* outputName; // the built-in title, source of the XML tag name
};

// One static column-table entry, as a list specialisation declares its columns.
struct ColumnTableEntry {
    int columnIndex;
    int listColumnMask;
    int format;
    int defaultWidth;
    int titleStringId;
    const wchar_t* htmlWidth;
    int noWrap;
    int tabularWidth;
};

#pragma pack(push, 1)
struct ColumnPlacement {
    int16_t width;    // pixels; 0 or less hides the column
    int16_t position; // display position, 0 = leftmost
};
#pragma pack(pop)
static_assert(sizeof(ColumnPlacement) == 4, "the Columns setting stores 4 bytes per column");

struct ColumnLayout {
    ColumnPlacement* entries = nullptr; // in column-index order
    int count = 0;
    HWND control = nullptr; // the list control the layout mirrors, or none
};

// Allocates count entries, entry i = (100, i).
bool CreateColumnLayout(ColumnLayout& layout, HWND control, int count);
void FreeColumnLayout(ColumnLayout& layout);

// SortCode: the column index in bits 0-11, kSortDescending set for descending order.
constexpr int kSortColumnMask = 0xFFF;
constexpr int kSortDescending = 0x1000;
