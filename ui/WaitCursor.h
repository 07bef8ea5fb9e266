// The hourglass shown while items are written. ShowWaitCursor remembers the cursor it replaced;
// RestoreCursor puts that one back when the work is done.
#pragma once

#include <windows.h>

void ShowWaitCursor();
void RestoreCursor();
// The cursor that the last ShowWaitCursor replaced (none before the first).
HCURSOR GetReplacedCursor();
