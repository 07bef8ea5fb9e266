// The column-settings dialog: which columns are shown, in which order and width. It works on a
// copy of the layout captured from the list control; ShowColumnSettings applies the copy on OK
// and drops it otherwise. Each row of the dialog's list is one column (item parameter: the column
// index, check box: shown).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "report/ColumnDef.h"
#include "ui/DialogBase.h"

class ReportListView;

// Runs the dialog for the view's control (owner: the host window); on OK the layout is applied
// and the control repainted. The focus goes back to the control in every case.
void ShowColumnSettings(ReportListView& view, HWND owner);

class ColumnSettingsDialog : public DialogBase {
  public:
    // layout: the working copy (one entry per header item); defs: defCount column definitions
    // for the default widths; mainList: the control whose header titles the rows show.
    ColumnSettingsDialog(ColumnLayout& layout, const ColumnDef* defs, int defCount, HWND mainList);

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void FillList();
    bool OnCommand(int notifyCode, int commandId);
    void OnListNotify(NMHDR* header);
    void OnRowChanged(const NMLISTVIEW& change);
    void OnWidthEdited();
    // Enables or disables two buttons without leaving the focus on a disabled one.
    void EnableButtons(int firstId, bool firstEnabled, int secondId, bool secondEnabled);
    void MoveSelectedRows(bool up);
    void SwapRows(int a, int b);
    void CheckSelectedRows(bool checked);
    void RestoreDefaults();
    void ReadRowsBack();

    int RowCount();
    int RowColumn(int row); // the column index of a row, -1 when there is none
    bool IsRowChecked(int row);
    void SetRowChecked(int row, bool checked);

    ColumnLayout& layout;
    const ColumnDef* defs;
    int defCount;
    HWND mainList;
    HWND rows = nullptr;       // list 1001
    bool settingWidth = false; // set while the code itself writes the width edit
};
