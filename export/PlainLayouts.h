// The four plain-text layouts of one item, over the list's visible columns in display order.
// Each returns the success of its last write.
#pragma once

#include "export/OutputFile.h"
#include "report/ReportListView.h"

// A block per item: a ruler, "title: text" per column, the ruler and an empty line.
int WriteTextItem(ReportListView& list, OutputFile& file, ReportItem* item);
// Every cell followed by a tab, then CR LF; a cell holding a tab, CR or LF, or starting with a
// double quote, in double quotes.
int WriteTabDelimitedItem(ReportListView& list, OutputFile& file, ReportItem* item);
// Every cell padded and cut to the column's tabular width, then a space; CR LF at the end.
int WriteTabularItem(ReportListView& list, OutputFile& file, ReportItem* item);
// ANSI cells separated by commas, quoted when their bytes hold a comma, a double quote, CR or LF;
// CR LF.
int WriteCommaDelimitedItem(ReportListView& list, OutputFile& file, ReportItem* item);
// The same in UTF-8, every character as it is.
int WriteCommaDelimitedUtf8Item(ReportListView& list, OutputFile& file, ReportItem* item);
