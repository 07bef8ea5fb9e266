#include "export/ExportCells.h"

#include <cstdint>

const wchar_t* GetExportCellText(ReportListView& list, ReportItem* item, int column) {
    TextBuffer& scratch = list.textBuffers[0];
    if (!scratch.Reserve(list.GetTextBufferSize()))
        return L"";
    scratch.text[0] = L'\0';
    const wchar_t* text = item->GetCellText(column, scratch.text);
    return text ? text : L"";
}

void ClearText(TextBuffer& text) {
    text.length = 0;
    text.lengthTracked = true;
    if (text.text)
        text.text[0] = L'\0';
}

bool ReplaceCharacters(const wchar_t* text, const CharacterEntity* table, int count, TextBuffer& out) {
    ClearText(out);
    if (!out.Reserve(0))
        return false;
    // A bit per character below 256 that the table names, so the common character is passed over
    // with one test instead of a walk through the table.
    uint32_t named[8] = {};
    bool namesWide = false;
    for (int i = 0; i < count; i++) {
        if (table[i].character < 256)
            named[table[i].character >> 5] |= 1u << (table[i].character & 31);
        else
            namesWide = true;
    }
    const wchar_t* run = text; // characters kept as they are, appended in one go
    const wchar_t* c = text;
    for (; *c; c++) {
        if (*c < 256 ? !(named[*c >> 5] & (1u << (*c & 31))) : !namesWide)
            continue;
        int i = 0;
        while (i < count && table[i].character != *c)
            i++;
        if (i == count)
            continue;
        if (!out.Append(run, static_cast<int>(c - run)) || !out.Append(table[i].replacement))
            return false;
        run = c + 1;
    }
    return out.Append(run, static_cast<int>(c - run));
}
