// The About dialog: the program's name, its maker's link and the translator of the language file.
#pragma once

#include <windows.h>

void ShowAboutDialog(HWND owner);
