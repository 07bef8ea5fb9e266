#include "export/MediaExport.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "common/BoundedText.h"
#include "export/ExportFormat.h"
#include "export/ExportPathError.h"
#include "export/MediaFileName.h"
#include "export/MediaPage.h"
#include "export/SaveItems.h"
#include "export/SplitExport.h"
#include "ui/ErrorMessage.h"
#include "ui/WaitCursor.h"

bool MakeMediaFolderName(const wchar_t* pagePath, wchar_t (&pageFolder)[kMaxPath],
                         wchar_t (&folderName)[kMaxPath]) {
    wchar_t full[kMaxPath];
    wchar_t* name = nullptr;
    DWORD length = GetFullPathNameW(pagePath, kMaxPath, full, &name);
    if (length == 0)
        return false;
    if (length >= static_cast<DWORD>(kMaxPath) || !name) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    wchar_t stem[kMaxPath];
    CopyText(stem, name);
    wchar_t* dot = std::wcsrchr(stem, L'.');
    if (dot && dot != stem)
        *dot = L'\0';
    *name = L'\0';
    CopyText(pageFolder, full);
    int written = FormatText(folderName, L"%s%s", stem, kMediaFolderSuffix);
    // The file systems under Wine cut a longer name silently, so the folder would be another.
    int units = static_cast<int>(std::wcslen(folderName));
    if (written != static_cast<int>(std::wcslen(stem) + std::wcslen(kMediaFolderSuffix)) ||
        UnitsWithinUtf8Bytes(folderName, units, kMaxFileNameBytes) != units) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    return true;
}

int ExportAllItemsWithMedia(LogListView& list, int format, const wchar_t* path, const wchar_t* logsFolder) {
    if (!IsHtmlFormat(format))
        return ExportAllItems(list, format, path);
    wchar_t pageFolder[kMaxPath];
    wchar_t folderName[kMaxPath];
    PathError error;
    if (!MakeMediaFolderName(path, pageFolder, folderName)) {
        SetExportPathError(error, 0, path, false);
        ShowPathErrorMessage(error, nullptr);
        return 0;
    }
    int count = 0;
    ReportItem** items = CollectExportItems(list, count);
    if (!items) {
        ShowErrorMessage(ERROR_NOT_ENOUGH_MEMORY, nullptr);
        return 0;
    }
    MediaPage page;
    ShowWaitCursor();
    bool copied = CopyPageMedia(items, nullptr, count, pageFolder, folderName, logsFolder, page);
    if (!copied)
        SetExportPathError(error, 0, page.failedPath, page.failedOnFolder);
    RestoreCursor();
    std::free(items);
    int written = 0;
    if (!copied) {
        ShowPathErrorMessage(error, nullptr);
    } else {
        list.mediaPage = &page;
        written = ExportAllItems(list, format, path);
        list.mediaPage = nullptr;
    }
    FreeMediaPage(page);
    return written;
}
