// The properties dialog: one entry of the list shown field by field, one label and one read-only
// field per column in column-index order, hidden columns included. The template holds only OK and
// an invisible label and field as patterns; the pairs are made from them when the dialog opens.
#pragma once

#include <windows.h>

#include "report/ReportListView.h"
#include "ui/DialogBase.h"

// With exactly one row selected, shows its entry (owner: the host window); then the focus goes
// back to the list, also when nothing opened.
void ShowProperties(ReportListView& view, HWND owner);

class PropertiesDialog : public StandardDialog {
  public:
    PropertiesDialog(ReportItem* record, ReportListView* view);

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    ReportItem* shownRecord;
    ReportListView* sourceView;
    int linesPerField = 1; // height of a field in pattern heights
    int fieldGap = 4;      // pixels between two fields

  private:
    void LayOut();
    // The field's text, room for any cell text and its terminator.
    wchar_t cellText[kTextBufferSize + 1] = {};
};
