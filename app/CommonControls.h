// Registers the common control classes once at start-up, before any window exists. The entry ends
// the program when this fails, since no list, toolbar or status bar could be created.
#pragma once

// False only when the system's InitCommonControlsEx reports failure.
bool InitCommonControlsOnce();
