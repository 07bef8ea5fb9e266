// A selection the report list keeps itself, a bit per record, while the control keeps none and
// asks for each row's selected state when it paints it (LVIS_SELECTED in its callback mask).
// The control selects and deselects rows one at a time, looking up its ranges for each: on a
// million rows Select All takes it half a second and moving a scattered selection through a sort
// a second. Kept here, every row is selected by filling bytes, and a sort leaves the selection on
// its records without touching it.
#pragma once

struct KeptSelection {
    unsigned char* marks = nullptr; // a bit per store index; set only for records with a row
    int markBytes = 0;
    int count = 0;      // rows selected
    bool active = false;
};

inline bool IsKeptMark(const KeptSelection& kept, int index) {
    return index >= 0 && index / 8 < kept.markBytes && (kept.marks[index / 8] & (1 << (index % 8))) != 0;
}

// Room for the marks of `records` store indexes, the new ones cleared (a first call makes the
// marks); false, with the marks as they were, when there is no memory for them.
bool ReserveKeptMarks(KeptSelection& kept, int records);

// Sets or clears the bit of a store index; true when it changed.
inline bool SetKeptMark(KeptSelection& kept, int index, bool on) {
    if (index < 0 || index / 8 >= kept.markBytes || IsKeptMark(kept, index) == on)
        return false;
    unsigned char bit = static_cast<unsigned char>(1 << (index % 8));
    if (on)
        kept.marks[index / 8] |= bit;
    else
        kept.marks[index / 8] &= static_cast<unsigned char>(~bit);
    kept.count += on ? 1 : -1;
    return true;
}
