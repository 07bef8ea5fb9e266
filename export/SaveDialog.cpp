// The save dialog of the "save selected items" command and of its save by conversation.
#include "export/WindowActions.h"

#include <commdlg.h>

#include <cwchar>

#include "common/BoundedText.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "settings/Options.h"
#include "ui/MainWindow.h"

namespace {

struct SaveFilter {
    int descriptionId;
    const wchar_t* pattern;
};

// In ExportFormat order, so the dialog's filter position is the format (and the stored
// SaveFilterIndex keeps naming the same format).
const SaveFilter kSaveFilters[] = {
    {IDS_FILTER_TEXT, L"*.txt"},
    {IDS_FILTER_TAB, L"*.txt"},
    {IDS_FILTER_TABULAR, L"*.txt"},
    {IDS_FILTER_COMMA, L"*.csv"},
    {IDS_FILTER_HTML_HORIZONTAL, L"*.htm;*.html"},
    {IDS_FILTER_HTML_VERTICAL, L"*.htm;*.html"},
    {IDS_FILTER_XML, L"*.xml"},
    {IDS_FILTER_COMMA_UTF8, L"*.csv"},
};

// The dialog record without the members added after the version-4 layout.
constexpr DWORD kOpenFileNameSize = 76;

} // namespace

void RememberSaveFolder(MainWindow& window, const wchar_t* path) {
    wchar_t folder[kSavePathSize];
    CopyText(folder, path ? path : L"");
    wchar_t* last = std::wcsrchr(folder, L'\\');
    if (!last)
        return;
    // A root keeps its backslash ("C:\\").
    if (last == folder + 2 && folder[1] == L':')
        last++;
    *last = L'\0';
    CopyText(window.lastSaveFolder, folder);
}

int BuildSaveFilterList(wchar_t (&filters)[kFilterListSize]) {
    int used = 0;
    for (const SaveFilter& filter : kSaveFilters) {
        // Both parts with their terminators, and the list's last terminator, must still fit.
        int length = FormatText(filters + used, kFilterListSize - used - 1, L"%s (%s)",
                                GetString(filter.descriptionId), filter.pattern);
        used += length + 1;
        length = FormatText(filters + used, kFilterListSize - used - 1, L"%s", filter.pattern);
        used += length + 1;
        if (used >= kFilterListSize - 1)
            break;
    }
    filters[used] = L'\0';
    return used + 1;
}

// The dialog of both save commands; title and flags tell them apart.
static int ShowSaveDialogWith(MainWindow& window, wchar_t (&path)[kSavePathSize], int& filterIndex,
                              int titleId, const wchar_t* defaultExtension, DWORD flags) {
    static_assert(sizeof(OPENFILENAMEW) >= kOpenFileNameSize, "the version-4 record is a prefix");
    wchar_t filters[kFilterListSize];
    BuildSaveFilterList(filters);
    path[0] = L'\0';
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = kOpenFileNameSize;
    dialog.hwndOwner = window.window;
    dialog.lpstrFilter = filters;
    dialog.nFilterIndex = static_cast<DWORD>(filterIndex);
    dialog.lpstrFile = path;
    dialog.nMaxFile = kSavePathSize;
    dialog.lpstrTitle = GetString(titleId);
    dialog.lpstrDefExt = defaultExtension;
    // Where the last save of this run went; the first starts where the system chooses.
    if (window.lastSaveFolder[0])
        dialog.lpstrInitialDir = window.lastSaveFolder;
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | flags;
    if (!GetSaveFileNameW(&dialog))
        return 0;
    filterIndex = static_cast<int>(dialog.nFilterIndex);
    return 1;
}

int ShowSaveDialog(MainWindow& window, wchar_t (&path)[kSavePathSize], int& filterIndex) {
    return ShowSaveDialogWith(window, path, filterIndex, IDS_SAVE_TITLE, L"txt", OFN_OVERWRITEPROMPT);
}

// The name typed is the folder: no extension is added to it, and a folder is never "replaced".
int ShowSplitSaveDialog(MainWindow& window, wchar_t (&path)[kSavePathSize], int& filterIndex) {
    return ShowSaveDialogWith(window, path, filterIndex, IDS_SPLIT_BY_CONVERSATION, nullptr, 0);
}
