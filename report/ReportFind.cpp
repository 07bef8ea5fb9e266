// Whether a record matches the Find dialog's request. "Whole word" means the whole cell.
#include "report/ReportListView.h"

#include "report/TextCompare.h"

bool FindMatchesText(const wchar_t* text, const wchar_t* wanted, DWORD flags) {
    bool matchCase = (flags & FR_MATCHCASE) != 0;
    return (flags & FR_WHOLEWORD) ? TextEquals(text, wanted, matchCase) : TextContains(text, wanted, matchCase);
}

bool ReportListView::MatchesFind(ReportItem* item, FINDREPLACEW* request) {
    for (int column = 0; column < columnCount; column++) {
        if (!IsColumnSearchable(column))
            continue;
        if (FindMatchesText(item->GetCellText(column, textBuffers[0].text), findText, request->Flags))
            return true;
    }
    return false;
}
