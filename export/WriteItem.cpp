// The one per-item operation every export goes through, and the cell style of both list classes.
#include "export/CellStyle.h"
#include "export/ExportFormat.h"
#include "export/HtmlWriter.h"
#include "export/PlainLayouts.h"
#include "export/XmlWriter.h"
#include "report/ReportListView.h"
#include "ui/InterpolateColor.h"

// Each writer gets this list, so columns and text buffers come from it, and its result is passed
// back unchanged. The Xml case emits just the item element; the document is complete only with
// WriteXmlHeader before the first item and WriteXmlFooter after the last.
int ReportListView::WriteItem(OutputFile& file, ReportItem* item, int format) {
    switch (format) {
    case Text:
        return WriteTextItem(*this, file, item);
    case TabDelimited:
        return WriteTabDelimitedItem(*this, file, item);
    case Tabular:
        return WriteTabularItem(*this, file, item);
    case CommaDelimited:
        return WriteCommaDelimitedItem(*this, file, item);
    case HtmlHorizontal:
        return WriteHtmlHorizontalItem(*this, file, item);
    case HtmlVertical:
        return WriteHtmlVerticalItem(*this, file, item);
    case Xml:
        return WriteXmlItem(*this, file, item);
    case CommaDelimitedUtf8:
        return WriteCommaDelimitedUtf8Item(*this, file, item);
    default:
        return 0; // an unknown format writes nothing and fails
    }
}

void ReportListView::GetCellStyle(int, int position, ReportItem*, CellStyle& style) {
    // The colour depends on the column position alone, so it is the same in every row. The limit
    // passed is the last position, not the count: 5 columns give positions 0 to 4 and a limit of
    // 4.
    style.backColor = InterpolateColor(GetCellColors(), GetCellColorCount(), position, columnCount - 1);
}
