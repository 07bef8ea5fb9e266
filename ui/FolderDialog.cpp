/*
 * Runs the folder dialog and the system's folder browser behind it. ChooseLogsFolder copies the
 * caller's folder into a heap-made dialog and copies it back only after OK. In between, the
 * dialog's folder member and its edit box are kept in step by ExchangeData, and the browser reads
 * and replaces that same member. Layout recording at initialisation is what switches on the
 * resizing and the grip painting.
 */
#include "ui/FolderDialog.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <memory>
#include <new>

#include "common/BoundedText.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"

namespace {

struct LayoutRule {
    int controlId;
    int fx, fy, fw; // moves right, moves down, stretches, each by the size gained
};

// If the dialog gains 50 in width and 20 in height, the edit grows 50 wider, the browse button
// moves 50 right, and OK and Cancel move 50 right and 20 down.
const LayoutRule kLayoutRules[] = {
    {IDC_FOLDER_EDIT, 0, 0, 1},
    {IDC_FOLDER_BROWSE, 1, 0, 0},
    {IDOK, 1, 1, 0},
    {IDCANCEL, 1, 1, 0},
};

constexpr int kLayoutRuleCount = sizeof(kLayoutRules) / sizeof(kLayoutRules[0]);
constexpr LONG kMinTrackWidth = 200;
constexpr LONG kMinTrackHeight = 100;

using AutoCompleteFunction = HRESULT(WINAPI*)(HWND, DWORD);

// Looked up at run time: a shell without it only loses the suggestions.
void TurnOnAutoCompletion(HWND edit) {
    HMODULE shlwapi = LoadLibraryW(L"shlwapi.dll");
    if (!shlwapi)
        return;
    auto autoComplete = reinterpret_cast<AutoCompleteFunction>(
        reinterpret_cast<void*>(GetProcAddress(shlwapi, "SHAutoComplete")));
    // The force flag turns suggestions on even where the user's system-wide setting has them off.
    if (autoComplete)
        autoComplete(edit, SHACF_FILESYSTEM | SHACF_AUTOSUGGEST_FORCE_ON);
    FreeLibrary(shlwapi);
}

// The plain form of SHGetPathFromIDListW stops at 259 characters and fails on a deeper folder.
bool GetItemFolderPath(PCIDLIST_ABSOLUTE item, wchar_t (&path)[kLogsFolderSize]) {
    // The path is emptied first so that it is a valid string whatever the call below does.
    path[0] = L'\0';
    return SHGetPathFromIDListEx(item, path, kLogsFolderSize, GPFIDL_DEFAULT) != FALSE;
}

} // namespace

FolderDialog::FolderDialog() : StandardDialog(IDD_FOLDER) {}

INT_PTR FolderDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // WM_SIZE can arrive before OnInitDialog has recorded the layout; there is nothing to
        // measure against until then.
        if (layout.dialog) {
            // The batch moves the controls together in one step. The count is only a starting size
            // for it.
            HDWP batch = BeginDeferWindowPos(kLayoutRuleCount);
            for (const LayoutRule& rule : kLayoutRules)
                batch = MoveLayoutControl(layout, batch, rule.controlId, rule.fx, rule.fy, rule.fw);
            if (batch)
                EndDeferWindowPos(batch);
            InvalidateSizeGrip(layout);
        }
        break;
    case WM_PAINT:
        if (layout.dialog)
            PaintSizeGrip(layout);
        break;
    case WM_GETMINMAXINFO:
        // These limits apply to the whole window, borders and caption included, not to the client
        // area.
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {kMinTrackWidth, kMinTrackHeight};
        break;
    }
    // Every message goes on to the standard handling, including those already acted on above.
    return DispatchStandard(message, wParam, lParam);
}

void FolderDialog::ExchangeData(bool toControls) {
    // A return of 0 means either an empty box or a failed read, and both leave folder empty.
    if (toControls)
        SetDlgItemTextW(dialog, IDC_FOLDER_EDIT, folder);
    else if (!GetDlgItemTextW(dialog, IDC_FOLDER_EDIT, folder, kLogsFolderSize))
        folder[0] = L'\0';
}

INT_PTR FolderDialog::OnCommand(int notifyCode, int commandId, HWND control) {
    // Button clicks carry code 0. Cancel also passes here and updates the member, but the caller's
    // folder is unaffected because ChooseLogsFolder copies back only on OK.
    if (notifyCode == 0) {
        // The browser opens at what is typed now, not at what the dialog started with.
        ExchangeData(false);
        if (commandId == IDC_FOLDER_BROWSE && BrowseForFolder(dialog, GetString(IDS_FOLDER_TITLE), folder))
            ExchangeData(true);
    }
    return StandardDialog::OnCommand(notifyCode, commandId, control);
}

INT_PTR FolderDialog::OnInitDialog() {
    // This sets layout.dialog, which the WM_SIZE and WM_PAINT branches test, so it must happen
    // while the controls still have their first positions.
    RecordLayout(layout, dialog);
    HWND edit = GetDlgItem(dialog, IDC_FOLDER_EDIT);
    // An edit box starts with a limit of about 30,000 characters, below the longest folder.
    SendMessageW(edit, EM_SETLIMITTEXT, kLogsFolderSize - 1, 0);
    TurnOnAutoCompletion(edit);
    return StandardDialog::OnInitDialog();
}

INT_PTR FolderDialog::OnNotify(int, NMHDR*) {
    return 1;
}

bool ChooseLogsFolder(HWND owner, wchar_t (&folder)[kLogsFolderSize]) {
    std::unique_ptr<FolderDialog> chooser(new (std::nothrow) FolderDialog);
    if (!chooser)
        return false;
    CopyText(chooser->folder, folder);
    if (!chooser->RunModal(owner))
        return false;
    // Reached only after OK; on the earlier returns the caller's folder is untouched.
    CopyText(folder, chooser->folder);
    return true;
}

bool BrowseForFolder(HWND owner, const wchar_t* title, wchar_t (&folder)[kLogsFolderSize]) {
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator)) || !allocator)
        return false;
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.lpszTitle = title;
    // Asks for the status line that the callback fills with the current path.
    info.ulFlags = BIF_STATUSTEXT;
    info.lpfn = FolderBrowserCallback;
    // The callback receives this pointer as its data. The buffer is not rewritten until the
    // browser has closed.
    info.lParam = reinterpret_cast<LPARAM>(folder);
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    bool picked = false;
    if (chosen) {
        // Items without a file-system path (the printers, the network root) are not folders here.
        wchar_t path[kLogsFolderSize];
        if (GetItemFolderPath(chosen, path)) {
            CopyText(folder, path);
            picked = true;
        }
        // The item list belongs to this function once the browser returns it, so it is freed even
        // when it has no path.
        allocator->Free(chosen);
    }
    allocator->Release();
    return picked;
}

int CALLBACK FolderBrowserCallback(HWND browser, UINT message, LPARAM lParam, LPARAM data) {
    if (message == BFFM_INITIALIZED) {
        const auto* folder = reinterpret_cast<const wchar_t*>(data);
        bool networkPath = folder[0] == L'\\' && folder[1] == L'\\';
        // TRUE says that data is a path string and not an item list.
        if (!networkPath)
            SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, data);
    } else if (message == BFFM_SELCHANGED) {
        wchar_t path[kLogsFolderSize];
        // When the selected item has no path, the status line keeps its previous text.
        if (GetItemFolderPath(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
            SendMessageW(browser, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}
