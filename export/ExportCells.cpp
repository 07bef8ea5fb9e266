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
