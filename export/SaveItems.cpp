#include "export/SaveItems.h"

#include "export/CommaFields.h"
#include "export/ExportPathError.h"
#include "export/ExportFormat.h"
#include "export/OutputFile.h"
#include "export/TextWriters.h"
#include "ui/ErrorMessage.h"
#include "ui/WaitCursor.h"

// UTF-16 files start with FF FE and the UTF-8 comma-delimited one with EF BB BF; an ANSI file
// has no mark.
void WriteExportMark(OutputFile& file, int format) {
    if (format == CommaDelimitedUtf8)
        WriteUtf8ByteOrderMark(file);
    else if (format != CommaDelimited)
        WriteByteOrderMark(file);
}

void WriteExportHeader(ReportListView& list, OutputFile& file, int format) {
    if (IsHtmlFormat(format))
        list.WriteHtmlHeader(file, format);
    else if (format == Xml)
        list.WriteXmlHeader(file);
}

void WriteExportFooter(ReportListView& list, OutputFile& file, int format) {
    if (IsHtmlFormat(format))
        list.WriteHtmlFooter(file, format);
    else if (format == Xml)
        list.WriteXmlFooter(file);
}

// Closes the file; the items' bytes may still have been in its block, so a failed last write
// fails the export as a failed item does. Leaves the failed write's error as the last error.
bool FinishExportFile(OutputFile& file, bool itemsWritten) {
    DWORD itemError = file.error;
    bool closed = CloseOutputFile(file);
    if (!itemsWritten)
        SetLastError(itemError ? itemError : ERROR_WRITE_FAULT);
    return itemsWritten && closed;
}

int SaveItemsToFile(ReportListView& list, const wchar_t* path, int format, bool noByteOrderMark,
                    bool selectedOnly) {
    list.ComputeVisibleColumns();
    OutputFile file;
    if (!CreateOutputFile(file, path))
        return 0;
    if (!noByteOrderMark)
        WriteExportMark(file, format);
    ShowWaitCursor();
    WriteExportHeader(list, file, format);
    bool itemsWritten = true;
    int rows = list.GetRowCount();
    // A selection is walked by its rows, so that a few selected rows among a million cost a few
    // questions to the control.
    for (int row = selectedOnly ? list.NextSelectedRow(-1) : 0; row >= 0 && row < rows;
         row = selectedOnly ? list.NextSelectedRow(row) : row + 1) {
        ReportItem* item = nullptr;
        if (!list.GetRowItem(row, item))
            continue;
        if (!list.WriteItem(file, item, format)) {
            itemsWritten = false;
            break;
        }
    }
    WriteExportFooter(list, file, format);
    bool ok = FinishExportFile(file, itemsWritten);
    DWORD error = GetLastError();
    RestoreCursor();
    SetLastError(error);
    return ok ? 1 : 0;
}

int ExportAllItems(ReportListView& list, int format, const wchar_t* path) {
    list.ComputeVisibleColumns();
    OutputFile file;
    PathError error;
    if (!CreateOutputFile(file, path)) {
        SetExportPathError(error, 0, path, false);
        ShowPathErrorMessage(error, nullptr);
        return 0;
    }
    WriteExportMark(file, format);
    ShowWaitCursor();
    WriteExportHeader(list, file, format);
    bool itemsWritten = true;
    for (int i = 0; i < list.itemCount; i++) {
        ReportItem* item = list.GetItemAt(i);
        if (!list.IncludeInExport(item))
            continue;
        if (!list.WriteItem(file, item, format)) {
            // The error of the failed write, before anything else can replace it.
            SetPathError(error, file.error ? file.error : GetLastError(), path);
            ShowPathErrorMessage(error, nullptr);
            itemsWritten = false;
            break;
        }
    }
    WriteExportFooter(list, file, format);
    bool closed = CloseOutputFile(file);
    // Bytes of the last items still in the block when it failed: as a failed item.
    if (itemsWritten && !closed) {
        SetPathError(error, GetLastError(), path);
        ShowPathErrorMessage(error, nullptr);
    }
    RestoreCursor();
    return itemsWritten && closed ? 1 : 0;
}
