#include "export/XmlWriter.h"

#include "common/BoundedText.h"
#include "export/ExportCells.h"
#include "export/TextWriters.h"

const wchar_t* MakeXmlTagName(const wchar_t* title, wchar_t (&tag)[kXmlTagSize]) {
    CopyText(tag, title);
    for (wchar_t* c = tag; *c; c++) {
        if (*c == L' ' || *c == L'\\' || *c == L'/')
            *c = L'_';
        else if (*c >= L'A' && *c <= L'Z')
            *c = static_cast<wchar_t>(*c - L'A' + L'a');
    }
    return tag;
}

bool EscapeXml(const wchar_t* text, TextBuffer& out) {
    ClearText(out);
    if (!out.Reserve(0))
        return false;
    const wchar_t* run = text;
    const wchar_t* c = text;
    bool ok = true;
    for (; *c && ok; c++) {
        const wchar_t* entity = nullptr;
        switch (*c) {
        case L'<':
            entity = L"&lt;";
            break;
        case L'>':
            entity = L"&gt;";
            break;
        case L'"':
            entity = L"&quot;";
            break;
        case L'&':
            entity = L"&amp;";
            break;
        case 0x00B0:
            entity = L"&#176;";
            break;
        case L'\n':
            entity = L"&#10;";
            break;
        case L'\r':
            entity = L"&#13;";
            break;
        default:
            continue;
        }
        ok = out.Append(run, static_cast<int>(c - run)) && out.Append(entity);
        run = c + 1;
    }
    return ok && out.Append(run, static_cast<int>(c - run));
}

// The declaration names the encoding the file really has: UTF-16 with its byte-order mark.
static const wchar_t kXmlDeclaration[] = L"<?xml version=\"1.0\"  encoding=\"UTF-16\" ?>\r\n";

// The root start and end tag lines are held to 255 characters.
constexpr int kXmlRootLineSize = 256;

int ReportListView::WriteXmlHeader(OutputFile& file) {
    wchar_t tag[kXmlTagSize];
    wchar_t line[kXmlRootLineSize];
    int length = FormatText(line, L"<%s>\r\n", MakeXmlTagName(GetXmlRootText(), tag));
    WriteWideText(file, kXmlDeclaration);
    return WriteWideText(file, line, length);
}

int ReportListView::WriteXmlFooter(OutputFile& file) {
    wchar_t tag[kXmlTagSize];
    wchar_t line[kXmlRootLineSize];
    int length = FormatText(line, L"</%s>\r\n", MakeXmlTagName(GetXmlRootText(), tag));
    return WriteWideText(file, line, length);
}

int WriteXmlItem(ReportListView& list, OutputFile& file, ReportItem* item) {
    WriteWideText(file, L"<item>\r\n");
    TextBuffer& escaped = list.textBuffers[2];
    for (int i = 0; i < list.visibleColumnCount; i++) {
        int column = list.visibleColumns[i];
        wchar_t tag[kXmlTagSize];
        MakeXmlTagName(list.columnDefs[column].outputName, tag);
        if (!EscapeXml(GetExportCellText(list, item, column), escaped))
            ClearText(escaped);
        // Written in pieces, not as one composed line: a long value cut at a line limit would
        // lose its end tag and leave the whole file unreadable.
        WriteWideText(file, L"<");
        WriteWideText(file, tag);
        WriteWideText(file, L">");
        WriteWideText(file, TextOf(escaped));
        WriteWideText(file, L"</");
        WriteWideText(file, tag);
        WriteWideText(file, L">\r\n");
    }
    return WriteWideText(file, L"</item>\r\n");
}
