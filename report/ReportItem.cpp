#include "report/ReportItem.h"

// A row type that gives no texts shows empty cells and leaves every column to the text comparison.
const wchar_t* ReportItem::GetCellText(int, wchar_t*) {
    return L"";
}

int ReportItem::CompareTo(int, const ReportItem*) {
    return kNoOwnOrder;
}

void ReportItem::Release() {}

const wchar_t* ReportItem::GetListText(int column, wchar_t* buffer) {
    return GetCellText(column, buffer);
}

int ReportItem::GetCellLines(int) {
    return 1;
}
