// How the process ends after a fault in the real main window, in a program of its own (the crash
// probe, which faults once its first load is done): "终止应用程序", Escape and the close box end
// it with exit code 1; "继续" keeps it running, and a later command still runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "res/resource.h"
#include "tests/crash/FaultingMainWindow.h"
#include "tests/crash/ReportWatch.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr DWORD kWaitMs = 30000;

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindReport(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) && GetDlgItem(window, IDC_CRASH_REPORT) &&
        GetDlgItem(window, IDC_CRASH_COPY)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// A copy of the probe in a folder of its own, so that the settings it writes beside itself at a
// normal end stay out of the build folder; it reads the logs of an empty folder.
class Probe {
  public:
    Probe() {
        std::wstring program = folder_.File(L"crash_probe.exe");
        if (!CopyFileW(HostPathToWindows(CQ_CRASH_PROBE_PATH).c_str(), program.c_str(), FALSE))
            return;
        CreateDirectoryW(folder_.File(L"logs").c_str(), nullptr);
        std::wstring command = L"\"" + program + L"\" /logsfolder \"" + folder_.File(L"logs") + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        started_ = CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_) != FALSE;
    }
    ~Probe() {
        if (!started_)
            return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool Started() const { return started_; }
    DWORD Thread() const { return process_.dwThreadId; }

    // The crash report of the probe once it is shown; null after the time limit.
    HWND WaitForReport() const {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < kWaitMs) {
            WindowSearch search = {process_.dwProcessId, nullptr};
            EnumWindows(FindReport, reinterpret_cast<LPARAM>(&search));
            if (search.found)
                return search.found;
            if (WaitForSingleObject(process_.hProcess, 50) != WAIT_TIMEOUT)
                return nullptr;
        }
        return nullptr;
    }
    // The exit code once the probe has ended; STILL_ACTIVE when it runs past the time limit.
    DWORD WaitForExit() const {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(process_.hProcess, kWaitMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }
    bool Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

  private:
    TestFolder folder_{L"probe"};
    PROCESS_INFORMATION process_ = {};
    bool started_ = false;
};

std::wstring ReportText(HWND report) {
    wchar_t text[4096] = {};
    SendDlgItemMessageW(report, IDC_CRASH_REPORT, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
    return text;
}

void PressEscape(HWND report, DWORD thread) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    HWND focus = GetGUIThreadInfo(thread, &info) && info.hwndFocus ? info.hwndFocus : report;
    PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
}

} // namespace

TEST(CrashProcess, TerminateEscapeAndTheCloseBoxEndWithExitCodeOne) {
    struct {
        const char* way;
        std::function<void(HWND report, DWORD thread)> end;
    } cases[] = {
        {"terminate button", [](HWND report, DWORD) { PressButton(report, IDCANCEL); }},
        {"Escape", PressEscape},
        {"close box", [](HWND report, DWORD) { PostMessageW(report, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.way);
        Probe probe;
        ASSERT_TRUE(probe.Started());
        HWND report = probe.WaitForReport();
        ASSERT_NE(report, nullptr);
        std::wstring text = ReportText(report);
        EXPECT_EQ(text.find(L"Exception C0000005 at address "), 0u) << WideToUtf8(text);
        EXPECT_NE(text.find(L" in module crash_probe.exe\r\n"), std::wstring::npos) << WideToUtf8(text);
        c.end(report, probe.Thread());
        EXPECT_EQ(probe.WaitForExit(), 1u);
    }
}

TEST(CrashProcess, ContinueKeepsTheProgramRunningAndALaterCommandRuns) {
    Probe probe;
    ASSERT_TRUE(probe.Started());
    HWND report = probe.WaitForReport();
    ASSERT_NE(report, nullptr);
    HWND main = GetWindow(report, GW_OWNER);
    ASSERT_NE(main, nullptr);
    PressButton(report, IDOK);
    // The main window answers again once the report is gone.
    DWORD_PTR result = 1;
    ASSERT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kWaitMs, &result));
    EXPECT_TRUE(probe.Running());
    EXPECT_TRUE(IsWindowEnabled(main));

    // A later command runs: the same one faults again and is reported again.
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(kFaultCommand, 0), 0);
    report = probe.WaitForReport();
    ASSERT_NE(report, nullptr);
    PressButton(report, IDOK);
    ASSERT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kWaitMs, &result));
    // Closed as the user closes it, it ends normally.
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(probe.WaitForExit(), 0u);
}
