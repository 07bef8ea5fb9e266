#include "ui/FolderDialog.h"

bool ChooseLogsFolder(HWND, wchar_t (&)[kLogsFolderSize]) {
    return false;
}
