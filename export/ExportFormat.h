// The output formats. The numbers are also the save dialog's 1-based filter positions and the
// stored SaveFilterIndex, so a new format takes the next number and the next filter position.
#pragma once

enum ExportFormat : int {
    Text = 1,
    TabDelimited = 2,
    Tabular = 3,
    CommaDelimited = 4,
    HtmlHorizontal = 5,
    HtmlVertical = 6,
    Xml = 7,
    // Comma-delimited in UTF-8 with the mark EF BB BF, for the characters outside the ANSI code page.
    CommaDelimitedUtf8 = 8,
};

inline bool IsHtmlFormat(int format) {
    return format == HtmlHorizontal || format == HtmlVertical;
}
