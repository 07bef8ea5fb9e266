// Notifications of the list control that the view itself answers for its host.
#include "report/ReportListView.h"

bool ReportListView::HandleListNotify(const NMHDR*, LRESULT& result) {
    // The control holds every row's texts itself, so there is nothing to answer yet.
    result = 0;
    return false;
}
