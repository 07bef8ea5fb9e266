// The base behaviour of the hooks that a report list specialisation may override.
#include "report/ReportListView.h"

#include "lang/LanguageFile.h"

int ReportListView::GetItemImage(ReportItem*) {
    return 0;
}

int ReportListView::GetItemIndent(ReportItem*) {
    return 0;
}

COLORREF ReportListView::GetHeaderBackColor() {
    return 0xE0E0E0;
}

// No colour of its own: the page's default header text colour applies.
COLORREF ReportListView::GetHeaderTextColor() {
    return static_cast<COLORREF>(-1);
}

const wchar_t* ReportListView::GetReportTitle() {
    return titleStringId ? GetString(titleStringId) : L"";
}

// The XML root tag is made from the untranslated title, so a file's structure does not depend
// on the translation in use.
const wchar_t* ReportListView::GetXmlRootText() {
    return titleStringId ? GetString(titleStringId | kBuiltInOnly) : GetReportTitle();
}

bool ReportListView::IncludeInExport(ReportItem*) {
    return true;
}

const wchar_t* ReportListView::GetProgressFormat() {
    return nullptr;
}

int ReportListView::GetTextBufferSize() {
    return kTextBufferSize;
}

void ReportListView::DecorateCellHtml(TextBuffer&, ReportItem*, int) {}

bool ReportListView::GetExtraProperty(ReportItem*, wchar_t (&)[kLabelBufferSize], wchar_t (&)[kLabelBufferSize]) {
    return false;
}

void ReportListView::WriteHtmlFooter(OutputFile&, int) {}

void ReportListView::WriteHtmlHeader(OutputFile&, int) {}

const COLORREF* ReportListView::GetCellColors() {
    static const COLORREF white = 0xFFFFFF;
    return &white;
}

int ReportListView::GetCellColorCount() {
    return 1;
}

void ReportListView::LoadItems() {}

bool ReportListView::IsColumnSearchable(int column) {
    return column == 0;
}

bool ReportListView::IsItemShown(ReportItem*, int) {
    return true;
}
