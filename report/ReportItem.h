// The header of every record kept in a report list's item store. Records are copied bitwise into
// the store, vtable pointer included, so a row type must own no resources.
#pragma once

#include <cstdint>

class ReportItem {
public:
    // The display text of one column: either written into buffer (at least the list's scratch
    // size) and returned, or text held elsewhere. Never null.
    virtual const wchar_t* GetCellText(int column, wchar_t* buffer);
    // The text a list cell shows, where it cannot show what GetCellText holds; GetCellText
    // unless a row type says otherwise.
    virtual const wchar_t* GetListText(int column, wchar_t* buffer);
    // How many lines the Properties field of a column shows: 1 unless a row type's text is meant
    // to be read in several.
    virtual int GetCellLines(int column);
    // -1, 0 or 1 against other on that column; kNoOwnOrder when the row type has no ordering of
    // its own for the column, and the caller compares the display texts instead.
    virtual int CompareTo(int column, const ReportItem* other);
    // Called once for every stored record when the store is released.
    virtual void Release();

    uint16_t flags = 0;  // state bits; none is used by this program
    uint16_t inList = 0; // work mark of Refresh: 1 while the record still needs a list row
    int32_t image = -1;  // small-image index of the record's row
};

constexpr int kNoOwnOrder = 255;
