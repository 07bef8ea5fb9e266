// The seven output formats. The numbers are also the save dialog's 1-based filter positions and
// the stored SaveFilterIndex.
#pragma once

enum ExportFormat : int {
    Text = 1,
    TabDelimited = 2,
    Tabular = 3,
    CommaDelimited = 4,
    HtmlHorizontal = 5,
    HtmlVertical = 6,
    Xml = 7,
};
