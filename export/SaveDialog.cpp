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

constexpr int kFileTypeCombo = 0x470; // cmb1
constexpr wchar_t kFolderChoiceProperty[] = L"ChronoquaintFolderChoice";

// The save by conversation: a typed name that is an existing folder is the answer, where the
// dialog itself would open that folder and wait for a file name.
struct FolderChoice {
    wchar_t (*path)[kSavePathSize] = nullptr;
    int filterIndex = 0;
    bool chosen = false;
    WNDPROC dialogProc = nullptr;
};

// The typed name as a full path, when it names an existing folder.
bool TypedFolder(HWND dialog, wchar_t (&path)[kSavePathSize]) {
    wchar_t typed[kSavePathSize] = {};
    if (SendMessageW(dialog, CDM_GETSPEC, kSavePathSize, reinterpret_cast<LPARAM>(typed)) <= 0 || !typed[0])
        return false;
    // "." and ".." and patterns keep their meaning in the dialog: moving about.
    if (std::wcscmp(typed, L".") == 0 || std::wcscmp(typed, L"..") == 0 || std::wcspbrk(typed, L"*?"))
        return false;
    wchar_t full[kSavePathSize] = {};
    bool absolute = typed[0] == L'\\' || typed[1] == L':';
    if (absolute) {
        CopyText(full, typed);
    } else {
        wchar_t current[kSavePathSize] = {};
        if (SendMessageW(dialog, CDM_GETFOLDERPATH, kSavePathSize, reinterpret_cast<LPARAM>(current)) <= 0)
            return false;
        int length = static_cast<int>(std::wcslen(current));
        bool separated = length > 0 && current[length - 1] == L'\\';
        if (FormatText(full, L"%s%s%s", current, separated ? L"" : L"\\", typed) >= kSavePathSize - 1)
            return false;
    }
    DWORD attributes = GetFileAttributesW(full);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    CopyText(path, full);
    return true;
}

// The dialog's own window procedure, seen first: its OK button with a folder typed ends it.
LRESULT CALLBACK FolderChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    FolderChoice* choice = static_cast<FolderChoice*>(GetPropW(dialog, kFolderChoiceProperty));
    if (!choice)
        return DefWindowProcW(dialog, message, wParam, lParam);
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED &&
        TypedFolder(dialog, *choice->path)) {
        LRESULT type = SendDlgItemMessageW(dialog, kFileTypeCombo, CB_GETCURSEL, 0, 0);
        if (type >= 0)
            choice->filterIndex = static_cast<int>(type) + 1;
        choice->chosen = true;
        // The dialog then ends as cancelled; the choice says otherwise.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    WNDPROC next = choice->dialogProc;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
        RemovePropW(dialog, kFolderChoiceProperty);
    }
    return CallWindowProcW(next, dialog, message, wParam, lParam);
}

// The hook's child dialog only hands the choice to its parent, the dialog itself.
UINT_PTR CALLBACK FolderChoiceHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG)
        return 0;
    const OPENFILENAMEW* dialog = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    FolderChoice* choice = dialog ? reinterpret_cast<FolderChoice*>(dialog->lCustData) : nullptr;
    HWND parent = GetParent(child);
    if (!choice || !parent || !SetPropW(parent, kFolderChoiceProperty, choice))
        return 0;
    choice->dialogProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FolderChoiceProc)));
    return 0;
}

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
                              int titleId, const wchar_t* defaultExtension, DWORD flags,
                              FolderChoice* folderChoice) {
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
    if (folderChoice) {
        // A hooked dialog is only resizable when asked.
        folderChoice->path = &path;
        dialog.Flags |= OFN_ENABLEHOOK | OFN_ENABLESIZING;
        dialog.lpfnHook = FolderChoiceHook;
        dialog.lCustData = reinterpret_cast<LPARAM>(folderChoice);
    }
    if (!GetSaveFileNameW(&dialog)) {
        if (!folderChoice || !folderChoice->chosen)
            return 0;
        filterIndex = folderChoice->filterIndex;
        return 1;
    }
    filterIndex = static_cast<int>(dialog.nFilterIndex);
    return 1;
}

int ShowSaveDialog(MainWindow& window, wchar_t (&path)[kSavePathSize], int& filterIndex) {
    return ShowSaveDialogWith(window, path, filterIndex, IDS_SAVE_TITLE, L"txt", OFN_OVERWRITEPROMPT, nullptr);
}

// The name typed is the folder: no extension is added to it, a folder is never "replaced", and
// one that exists is taken rather than opened.
int ShowSplitSaveDialog(MainWindow& window, wchar_t (&path)[kSavePathSize], int& filterIndex) {
    FolderChoice choice;
    choice.filterIndex = filterIndex;
    return ShowSaveDialogWith(window, path, filterIndex, IDS_SPLIT_BY_CONVERSATION, nullptr, 0, &choice);
}
