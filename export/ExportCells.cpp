#include "export/ExportCells.h"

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
    const wchar_t* run = text; // characters kept as they are, appended in one go
    const wchar_t* c = text;
    for (; *c; c++) {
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
