#include "tests/crash/ReportWatch.h"

#include "res/resource.h"

namespace {

ReportWatch* current = nullptr;
constexpr wchar_t kAnsweredProperty[] = L"cq.report.answered";

} // namespace

ReportWatch::ReportWatch(Action action) : action_(std::move(action)) {
    current = this;
    hook_ = SetWindowsHookExW(WH_CBT, &ReportWatch::Hook, nullptr, GetCurrentThreadId());
}

ReportWatch::~ReportWatch() {
    UnhookWindowsHookEx(hook_);
    current = nullptr;
}

LRESULT CALLBACK ReportWatch::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && current) {
        HWND dialog = reinterpret_cast<HWND>(wParam);
        wchar_t name[64] = {};
        GetClassNameW(dialog, name, 64);
        HWND report = GetDlgItem(dialog, IDC_CRASH_REPORT);
        // Only the crash report: a dialog with the report's edit and its copy button.
        bool isReport = std::wstring(name) == L"#32770" && report && GetDlgItem(dialog, IDC_CRASH_COPY);
        if (isReport && !GetPropW(dialog, kAnsweredProperty)) {
            SetPropW(dialog, kAnsweredProperty, reinterpret_cast<HANDLE>(1));
            ReportWatch& watch = *current;
            if (watch.reports++ == 0) {
                watch.caption = WindowText(dialog);
                watch.text = WindowText(report);
                watch.owner = GetWindow(dialog, GW_OWNER);
            }
            // The action runs once the report is up and its modal loop is running.
            watch.pending_ = dialog;
            SetTimer(nullptr, 0, 1, &ReportWatch::Act);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK ReportWatch::Act(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (!current || !current->pending_)
        return;
    HWND dialog = current->pending_;
    // The modal loop shows the dialog once it is idle, which may come after the first tick.
    constexpr int kMaxWaits = 500; // 10 ms each
    if (!IsWindowVisible(dialog) && current->waits_++ < kMaxWaits) {
        SetTimer(nullptr, 0, 10, &ReportWatch::Act);
        return;
    }
    current->pending_ = nullptr;
    current->waits_ = 0;
    if (current->action_)
        current->action_(dialog);
    else
        PressButton(dialog, IDOK);
}
