// TEMPORARY: placeholders so the library links while the writers are written. Replaced by the
// writers' own files.
#include "export/CellStyle.h"
#include "export/OutputFile.h"
#include "logs/LogListView.h"

bool CreateOutputFile(OutputFile&, const wchar_t*) { return false; }
bool WriteOutputBytes(OutputFile&, const void*, int) { return false; }
bool FlushOutputFile(OutputFile&) { return false; }
bool CloseOutputFile(OutputFile&) { return false; }
int ReportListView::WriteXmlHeader(OutputFile&) { return 0; }
int ReportListView::WriteXmlFooter(OutputFile&) { return 0; }
void ReportListView::GetCellStyle(int, int, ReportItem*, CellStyle&) {}
int ReportListView::WriteItem(OutputFile&, ReportItem*, int) { return 0; }
void LogListView::WriteHtmlFooter(OutputFile&, int) {}
void LogListView::WriteHtmlHeader(OutputFile&, int) {}
