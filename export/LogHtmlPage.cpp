#include "export/LogHtmlPage.h"
#include "export/SplitIndexPage.h"

#include "common/BoundedText.h"
#include "export/ExportFormat.h"
#include "export/HtmlWriter.h"
#include "export/TextWriters.h"
#include "export/WebSite.h"
#include "lang/LanguageFile.h"
#include "logs/LogListView.h"
#include "res/resource.h"

constexpr int kMetaTextSize = 128; // the meta element around a charset of at most 62 characters

int WriteLogPageStart(ReportListView& list, OutputFile& file, int format, const wchar_t* charset,
                      bool rightToLeft, const wchar_t* pageName) {
    WriteWideText(file, L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n");
    wchar_t meta[kMetaTextSize] = L"";
    if (charset && IsCharsetName(charset))
        FormatText(meta, L"<meta http-equiv='content-type' content='text/html;charset=%s'>", charset);
    const wchar_t* rtl = rightToLeft ? L"<table dir=\"rtl\"><tr><td>\r\n" : L"";
    // The title and the credit text may come from the translation file, which the user writes.
    TextBuffer text;
    WriteHtmlPageHead(file, EscapeTitle(pageName ? pageName : list.GetReportTitle(), text), meta, rtl);
    if (pageName)
        WriteFormattedMarkupLine(file, L"<p><a href=\"%s\">%s</a>\r\n", kSplitIndexName,
                                 EscapeTitle(GetString(IDS_SPLIT_INDEX_LINK), text));
    int ok = WriteFormattedMarkupLine(file, L"<br><h4>%s <a href=\"%s\" target=\"newwin\">%s</a></h4><p>",
                                      EscapeTitle(GetString(IDS_CREATED_WITH), text), kWebSiteAddress,
                                      kProgramName);
    text.Free();
    if (format == HtmlHorizontal)
        ok = WriteHtmlColumnHeader(file, list.columnDefs, list.visibleColumns, list.visibleColumnCount,
                                   list.GetHeaderBackColor(), list.GetHeaderTextColor());
    return ok;
}

int WriteLogPageEnd(OutputFile& file, int format, bool rightToLeft) {
    if (format == HtmlHorizontal)
        WriteWideText(file, L"</table>\r\n");
    if (rightToLeft)
        WriteWideText(file, L"</table>"); // the page's rtl table; its row and cell stay open
    return WriteWideText(file, L"\r\n</body></html>");
}

void LogListView::WriteHtmlHeader(OutputFile& file, int format) {
    WriteLogPageStart(*this, file, format, GetLanguageCharset(), IsRightToLeft(), splitPageName);
}

void LogListView::WriteHtmlFooter(OutputFile& file, int format) {
    WriteLogPageEnd(file, format, IsRightToLeft());
}
