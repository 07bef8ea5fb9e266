#include "report/PropertiesDialog.h"

void ShowProperties(ReportListView&, HWND) {}
