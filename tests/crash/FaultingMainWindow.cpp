/*
 * Turns the test command into a null write and leaves the others to MainWindow.
 */
#include "tests/crash/FaultingMainWindow.h"

#include "tests/crash/FaultInjection.h"

LRESULT FaultingMainWindow::OnCommand(int notifyCode, WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kFaultCommand)
        cq_FaultAtKnownSite();
    return MainWindow::OnCommand(notifyCode, wParam, lParam);
}
