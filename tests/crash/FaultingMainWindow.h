// The real main window with one test-only command: kFaultCommand faults at the known site inside
// the window's command handling, as a bug in any command would. Only the test build has it.
#pragma once

#include "ui/MainWindow.h"

constexpr int kFaultCommand = 49001;

class FaultingMainWindow : public MainWindow {
  public:
    LRESULT OnCommand(int notifyCode, WPARAM wParam, LPARAM lParam) override;
};
