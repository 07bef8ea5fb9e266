// What every layout reads of a list: the cell text of an item and the scratch texts the
// markup layouts build a cell in.
#pragma once

#include "common/TextBuffer.h"
#include "report/ReportListView.h"

// The item's text of column, built in the list's first scratch buffer when the item needs one.
const wchar_t* GetExportCellText(ReportListView& list, ReportItem* item, int column);
// A character and the text that stands for it in a markup format.
struct CharacterEntity {
    wchar_t character;
    const wchar_t* replacement;
};

// Replaces out with text, every character found in the table written as its replacement. With
// xmlCharactersOnly, every character that XML 1.0 cannot hold (controls other than tab, LF and CR,
// a surrogate without its partner, U+FFFE, U+FFFF) is written as U+FFFD. False when out of memory.
bool ReplaceCharacters(const wchar_t* text, const CharacterEntity* table, int count, TextBuffer& out,
                       bool xmlCharactersOnly = false);
// The text of a scratch buffer, the empty text when it has none.
inline const wchar_t* TextOf(const TextBuffer& text) {
    return text.text ? text.text : L"";
}
