#include "export/SplitIndexPage.h"

#include <algorithm>
#include <cstdlib>

#include "common/BoundedText.h"
#include "export/ExportCells.h"
#include "export/ExportFormat.h"
#include "export/HtmlWriter.h"
#include "export/LogHtmlPage.h"
#include "export/SaveItems.h"
#include "export/TextWriters.h"
#include "lang/LanguageFile.h"
#include "logs/LogRow.h"
#include "logs/StringPool.h"
#include "res/resource.h"
#include "settings/Options.h"

namespace {

constexpr int kTimeTextSize = 64;
constexpr int kHeadingSize = 300; // "聊天ID / 用户姓名" from the translation file, cut if longer

// The returned text lives in out until that buffer is used again, so two calls within one argument
// list need two buffers. Null counts as empty text, and a failed conversion gives an empty cell
// instead of ending the page.
const wchar_t* Escaped(const wchar_t* text, TextBuffer& out) {
    if (!EscapeHtml(text ? text : L"", out) || !ApplyBlankCellRule(out))
        return L"";
    return TextOf(out);
}

int WriteHeaderRow(LogListView& list, OutputFile& file, int total) {
    HeaderFont font;
    WriteHtmlHeaderRowStart(file, list.GetHeaderBackColor(), list.GetHeaderTextColor(), font);
    wchar_t idHeading[kHeadingSize];
    FormatText(idHeading, L"%s / %s", GetString(IDS_COLUMN_CHAT_ID), GetString(IDS_COLUMN_USER_NAME));
    // The count column is headed by the total, so the column reads as its sum.
    wchar_t countHeading[kHeadingSize];
    FormatText(countHeading, GetString(IDS_ITEM_COUNT), total);
    const wchar_t* const headings[] = {GetString(IDS_COLUMN_FILE_NAME), GetString(IDS_COLUMN_DISPLAY_NAME),
                                       idHeading, countHeading};
    TextBuffer text;
    int ok = 1;
    // One buffer serves all the headings because each line is written before the next heading is
    // escaped.
    for (const wchar_t* heading : headings)
        ok = WriteFormattedMarkupLine(file, L"<th>%s%s%s\r\n", font.open, EscapeTitle(heading, text),
                                      font.close);
    // Spans the first and the last time, so these five header cells cover the six cells of a data
    // row.
    ok = WriteFormattedMarkupLine(file, L"<th colspan=\"2\">%s%s%s\r\n", font.open,
                                  EscapeTitle(GetString(IDS_COLUMN_ACTION_TIME), text), font.close);
    text.Free();
    return ok;
}

} // namespace

bool MakeFileLink(const wchar_t* fileName, TextBuffer& link) {
    ClearText(link);
    bool ok = link.Reserve(0);
    // Each character of the name is looked at once, so the percent signs added here are not
    // encoded again: "50% off #2.html" becomes "50%25%20off%20%232.html".
    for (const wchar_t* p = fileName; *p && ok; ++p) {
        if (*p == L'%')
            ok = link.Append(L"%25");
        else if (*p == L'#')
            ok = link.Append(L"%23");
        else if (*p == L' ')
            ok = link.Append(L"%20");
        else
            ok = link.Append(p, 1);
    }
    return ok;
}

int WriteSplitIndexPage(LogListView& list, OutputFile& file, const ConversationGroups& groups,
                        const SplitFiles& files) {
    // Listed by file name, as a folder window lists the files.
    int count = files.written;
    int* rows = static_cast<int*>(std::malloc(static_cast<size_t>(count ? count : 1) * sizeof(int)));
    if (!rows) {
        CloseOutputFile(file);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    int total = 0;
    for (int g = 0; g < count; g++) {
        rows[g] = g;
        total += groups.groups[g].count;
    }
    std::sort(rows, rows + count, [&](int a, int b) {
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, SplitFileName(files, a), -1,
                              SplitFileName(files, b), -1) == CSTR_LESS_THAN;
    });

    WriteExportMark(file, HtmlVertical);
    bool rightToLeft = IsRightToLeft();
    WriteLogPageStart(list, file, HtmlVertical, GetLanguageCharset(), rightToLeft);
    WriteHeaderRow(list, file, total);

    const Options* options = GetProgramOptions();
    bool inGmt = options && options->showTimeInGMT;
    TextBuffer link, escapedLink, name, display, id;
    for (int i = 0; i < count; i++) {
        const ConversationGroup& group = groups.groups[rows[i]];
        const wchar_t* fileName = SplitFileName(files, rows[i]);
        wchar_t first[kTimeTextSize];
        wchar_t last[kTimeTextSize];
        FormatActionTime(group.firstTime, inGmt, first, kTimeTextSize);
        FormatActionTime(group.lastTime, inGmt, last, kTimeTextSize);
        MakeFileLink(fileName, link);
        EscapeHtml(TextOf(link), escapedLink);
        WriteFormattedMarkupLine(file, L"<tr><td><a href=\"%s\">%s</a><td>%s<td>%s<td align=\"right\">%d",
                                 TextOf(escapedLink), Escaped(fileName, name),
                                 Escaped(StringPool::GetText(group.displayName), display),
                                 Escaped(StringPool::GetText(group.key.text), id), group.count);
        WriteFormattedMarkupLine(file, L"<td nowrap>%s<td nowrap>%s\r\n", Escaped(first, display),
                                 Escaped(last, id));
    }
    link.Free();
    escapedLink.Free();
    name.Free();
    display.Free();
    id.Free();
    std::free(rows);
    WriteWideText(file, L"</table>\r\n");
    WriteLogPageEnd(file, HtmlVertical, rightToLeft);
    return FinishExportFile(file, !file.failed) ? 1 : 0;
}
