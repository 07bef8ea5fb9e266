#include "report/FindDialog.h"

bool OpenFindDialog(ReportListView&, HWND) {
    return false;
}

bool FindNext(ReportListView&, HWND, FINDREPLACEW*) {
    return false;
}

HWND GetFindDialog() {
    return nullptr;
}

void ForgetFindDialog() {}
