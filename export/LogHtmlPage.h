// The page frame of the log list's HTML exports (both layouts): the DOCTYPE, the page head with
// the optional charset meta element and right-to-left table, the credit line and, for the
// horizontal layout, the header row; at the end the closing tags. The language file decides the
// charset and the direction; these take them as arguments so the frame is the same for any source.
#pragma once

#include "export/OutputFile.h"
#include "report/ReportListView.h"

// pageName: a conversation's page of a split, titled and headed by its name, with a link back to
// the split's index page; null for every other export (titled by the report title).
int WriteLogPageStart(ReportListView& list, OutputFile& file, int format, const wchar_t* charset,
                      bool rightToLeft, const wchar_t* pageName = nullptr);
int WriteLogPageEnd(OutputFile& file, int format, bool rightToLeft);
