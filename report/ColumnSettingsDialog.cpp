#include "report/ColumnSettingsDialog.h"

void ShowColumnSettings(ReportListView&, HWND) {}
