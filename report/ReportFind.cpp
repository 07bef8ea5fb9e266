// Whether a record matches the Find dialog's request. "Whole word" means the whole cell.
#include "report/ReportListView.h"

#include "report/TextCompare.h"

bool ReportListView::MatchesFind(ReportItem* item, FINDREPLACEW* request) {
    bool wholeCell = (request->Flags & FR_WHOLEWORD) != 0;
    bool matchCase = (request->Flags & FR_MATCHCASE) != 0;
    for (int column = 0; column < columnCount; column++) {
        if (!IsColumnSearchable(column))
            continue;
        const wchar_t* text = item->GetCellText(column, textBuffers[0].text);
        if (wholeCell ? TextEquals(text, findText, matchCase) : TextContains(text, findText, matchCase))
            return true;
    }
    return false;
}
