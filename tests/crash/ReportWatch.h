// Watches for the crash report that this thread opens and answers it, so that a test never waits
// on it: each report is read as it becomes active (text, owner) and, once its modal loop runs,
// handed to the action, which by default presses "继续".
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "tests/support/WindowReading.h"

class ReportWatch {
  public:
    using Action = std::function<void(HWND report)>;
    explicit ReportWatch(Action action = nullptr);
    ~ReportWatch();
    ReportWatch(const ReportWatch&) = delete;
    ReportWatch& operator=(const ReportWatch&) = delete;

    int reports = 0;
    std::wstring caption; // of the first report
    std::wstring text;    // the report of the first one
    HWND owner = nullptr; // of the first one

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK Act(HWND, UINT, UINT_PTR timer, DWORD);
    Action action_;
    HHOOK hook_ = nullptr;
    HWND pending_ = nullptr; // the report whose action is still to run
    int waits_ = 0;
};
