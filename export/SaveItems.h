// Whole export files: the byte-order mark, the list's header, one WriteItem per item and the
// footer. SaveItemsToFile writes the rows of the list control in their displayed order (the
// window's save, report and copy); ExportAllItems writes every stored item in stored order (the
// command line).
#pragma once

#include "report/ReportListView.h"

struct OutputFile;

// The pieces every export file is made of, for writers of other selections (one file per
// conversation): the format's mark, the list's header and footer, and the close that fails the
// file when an item's write failed (leaving that write's error as the last error).
void WriteExportMark(OutputFile& file, int format);
void WriteExportHeader(ReportListView& list, OutputFile& file, int format);
void WriteExportFooter(ReportListView& list, OutputFile& file, int format);
bool FinishExportFile(OutputFile& file, bool itemsWritten);

// 1 on success, 0 when the file cannot be created or a write fails; the system's last error
// then tells why.
int SaveItemsToFile(ReportListView& list, const wchar_t* path, int format, bool noByteOrderMark,
                    bool selectedOnly);
// 1 on success; on failure shows the error message (no owner window) and returns 0.
int ExportAllItems(ReportListView& list, int format, const wchar_t* path);
