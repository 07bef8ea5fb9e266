#include "export/XmlWriter.h"

#include "common/BoundedText.h"
#include "export/ExportCells.h"
#include "export/TextWriters.h"

#include <cwchar>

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

// A line feed or a degree sign as "<br>" or "&deg;" would make the file unreadable to any XML
// parser, and a raw carriage return would be folded into a line feed when the file is read.
static const CharacterEntity kEntities[] = {
    {L'<', L"&lt;"},     {L'>', L"&gt;"},   {L'"', L"&quot;"}, {L'&', L"&amp;"},
    {0x00B0, L"&#176;"}, {L'\n', L"&#10;"}, {L'\r', L"&#13;"},
};

// Characters XML 1.0 cannot hold in any form (controls other than tab, LF and CR, surrogates
// without their partner, U+FFFE and U+FFFF) make a parser reject the whole file: they become
// U+FFFD, the replacement character.
bool EscapeXml(const wchar_t* text, TextBuffer& out) {
    return ReplaceCharacters(text, kEntities, static_cast<int>(sizeof(kEntities) / sizeof(kEntities[0])), out,
                             true);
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
        int tagLength = static_cast<int>(std::wcslen(tag));
        if (!EscapeXml(GetExportCellText(list, item, column), escaped))
            ClearText(escaped);
        // Written in pieces, not as one composed line: a long value cut at a line limit would
        // lose its end tag and leave the whole file unreadable.
        WriteWideText(file, L"<", 1);
        WriteWideText(file, tag, tagLength);
        WriteWideText(file, L">", 1);
        if (escaped.text)
            WriteWideText(file, escaped.text, escaped.Length());
        WriteWideText(file, L"</", 2);
        WriteWideText(file, tag, tagLength);
        WriteWideText(file, L">\r\n", 3);
    }
    return WriteWideText(file, L"</item>\r\n");
}
