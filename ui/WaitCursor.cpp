#include "ui/WaitCursor.h"

// Program-wide because the cursor belongs to the one user-interface thread, and the work between
// showing and restoring runs inside one message there.
static HCURSOR replacedCursor = nullptr;

void ShowWaitCursor() {
    replacedCursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void RestoreCursor() {
    SetCursor(replacedCursor);
}

HCURSOR GetReplacedCursor() {
    return replacedCursor;
}
