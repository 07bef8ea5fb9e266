// Whole export files: the byte-order mark, the list's header, one WriteItem per item and the
// footer. SaveItemsToFile writes the rows of the list control in their displayed order (the
// window's save, report and copy); ExportAllItems writes every stored item in stored order (the
// command line).
#pragma once

#include "report/ReportListView.h"

// 1 on success, 0 when the file cannot be created or a write fails; the system's last error
// then tells why.
int SaveItemsToFile(ReportListView& list, const wchar_t* path, int format, bool noByteOrderMark,
                    bool selectedOnly);
// 1 on success; on failure shows the error message (no owner window) and returns 0.
int ExportAllItems(ReportListView& list, int format, const wchar_t* path);
