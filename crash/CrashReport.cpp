#include "crash/CrashReport.h"

#include <cstring>

#include "res/resource.h"
#include "ui/ShellHelpers.h"

static_assert(sizeof(EXCEPTION_RECORD) == 80, "the report keeps one 32-bit exception record");
static_assert(sizeof(CONTEXT) == 716, "the report keeps one x86 context");

namespace {

constexpr WPARAM kSelectAll = 0xFFFF;

// Program-wide: the report's dialog procedure is a plain one without an object, so the exception
// it shows waits here; the open flag keeps a fault inside the report's own modal loop from
// opening a second report.
EXCEPTION_RECORD savedRecord;
CONTEXT savedContext;
bool reportOpen = false;
INT_PTR lastChoice = 0;

// Not bound to an object, not in any registry and not guarded: the report must work when the
// object machinery is what faulted. Returns 0 for every message.
INT_PTR CALLBACK CrashReportDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        CenterWindow(dialog);
        wchar_t report[kCrashReportSize];
        BuildCrashReport(savedRecord, savedContext, report);
        HWND edit = GetDlgItem(dialog, IDC_CRASH_REPORT);
        SetWindowTextW(edit, report);
        SetFocus(edit);
    } else if (message == WM_COMMAND && HIWORD(wParam) == 0) {
        int command = LOWORD(wParam);
        if (command == kCrashContinue || command == kCrashTerminate) {
            EndDialog(dialog, command);
        } else if (command == IDC_CRASH_COPY) {
            HWND edit = GetDlgItem(dialog, IDC_CRASH_REPORT);
            SendMessageW(edit, EM_SETSEL, 0, kSelectAll);
            SendMessageW(edit, WM_COPY, 0, 0);
            SendMessageW(edit, EM_SETSEL, 0, 0);
        }
    }
    return 0;
}

} // namespace

LONG ShowCrashReport(const EXCEPTION_POINTERS* exception, HWND owner) {
    if (reportOpen)
        return EXCEPTION_EXECUTE_HANDLER;
    std::memcpy(&savedRecord, exception->ExceptionRecord, sizeof(savedRecord));
    std::memcpy(&savedContext, exception->ContextRecord, sizeof(savedContext));
    reportOpen = true;
    // Always the program's own template: the report is never translated.
    lastChoice = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_CRASH_REPORT), owner,
                                 CrashReportDialogProc, 0);
    reportOpen = false;
    return EXCEPTION_EXECUTE_HANDLER;
}

INT_PTR GetCrashReportChoice() {
    return lastChoice;
}

bool IsCrashReportOpen() {
    return reportOpen;
}
