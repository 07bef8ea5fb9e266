#include "ui/AboutDialog.h"

void ShowAboutDialog(HWND) {}
