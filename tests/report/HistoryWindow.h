// The program's real main window in the test process, showing a small main.db of the test's own
// (built from SQL run after the client's tables are created), without the configuration file
// ("/nosaveload"). Commands go to it as the menu and the accelerators send them. Destroyed, with
// a Find dialog still open, when it goes out of scope.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ArgumentList.h"
#include "common/BoundedText.h"
#include "report/FindDialog.h"
#include "res/resource.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/TestFolder.h"
#include "ui/MainWindow.h"

class HistoryWindow {
  public:
    explicit HistoryWindow(const std::string& sql) : folder(L"dialogs") {
        arguments.strings.Append(L"/nosaveload");
        arguments.count = 1;
        SetProgramArguments(&arguments); // read by the window's constructor
        main = std::make_unique<MainWindow>();
        ready = BuildMainDb(folder.File(L"main.db"), sql) && main->Create();
        if (!ready)
            return;
        ShowWindow(main->window, SW_SHOW);
        CopyText(main->options->logsFolder, folder.Path().c_str());
        main->Reload();
    }
    ~HistoryWindow() {
        if (HWND find = GetFindDialog())
            DestroyWindow(find);
        ForgetFindDialog();
        if (main->window)
            DestroyWindow(main->window);
        // The window's end posts the quit message, which would end the next test's dialogs.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        main.reset();
        SetProgramArguments(nullptr);
        arguments.Free();
    }
    HistoryWindow(const HistoryWindow&) = delete;
    HistoryWindow& operator=(const HistoryWindow&) = delete;

    HWND Window() const { return main->window; }
    HWND List() const { return main->list.listControl; }
    ReportListView& View() { return main->list; }

    // A command as an accelerator sends it.
    void Command(int id) { SendMessageW(main->window, WM_COMMAND, MAKEWPARAM(id, 1), 0); }

    void Select(std::initializer_list<int> rows) {
        main->list.SetRowState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int row : rows)
            main->list.SetRowState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    std::vector<int> SelectedRows() {
        std::vector<int> rows;
        for (int row = 0; row < main->list.GetRowCount(); row++) {
            if (main->list.IsRowSelected(row))
                rows.push_back(row);
        }
        return rows;
    }
    std::wstring CellText(int row, int column) {
        ReportItem* item = nullptr;
        if (!main->list.GetRowItem(row, item))
            return L"<no row>";
        return item->GetCellText(column, buffer);
    }
    // Width and display position of a column of the main list.
    std::pair<int, int> Placement(int column) {
        int position = -1;
        int width = -1;
        main->list.GetColumnPlacement(column, position, width);
        return {width, position};
    }
    void SetWidth(int column, int width) {
        SendMessageW(List(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
    }

    bool ready = false;

  private:
    TestFolder folder;
    ArgumentList arguments;
    std::unique_ptr<MainWindow> main;
    wchar_t buffer[kTextBufferSize + 1] = {};
};
