#include "export/SplitMedia.h"

#include <windows.h>

#include <cwchar>

#include "common/BoundedText.h"

bool CopyConversationMedia(FileNameSet& taken, const wchar_t* folder, const wchar_t* pageName,
                           ReportItem* const* items, const int* order, int count, const wchar_t* logsFolder,
                           MediaPage& page) {
    // The page's base name fits with the longest number and extension, so "_files" fits too.
    wchar_t base[kConversationFileSize];
    CopyText(base, pageName);
    wchar_t* dot = std::wcsrchr(base, L'.');
    if (dot && dot != base)
        *dot = L'\0';
    wchar_t stem[kConversationFileBaseSize + 8];
    FormatText(stem, L"%s%s", base, kMediaFolderSuffix);
    wchar_t name[kConversationFileSize];
    if (!ClaimFileName(taken, stem, L"", name)) {
        CopyText(page.failedPath, folder);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    return CopyPageMedia(items, order, count, folder, name, logsFolder, page);
}
