#include "export/AttachmentActions.h"

#include <commdlg.h>
#include <shellapi.h>

#include <cwchar>

#include "common/BoundedText.h"
#include "export/AttachmentFolder.h"
#include "export/HistorySourceFile.h"
#include "export/MediaCopy.h"
#include "export/MediaFileName.h"
#include "export/RunnableFileType.h"
#include "export/WebSite.h"
#include "lang/LanguageFile.h"
#include "logs/JoinPath.h"
#include "res/resource.h"
#include "ui/ErrorMessage.h"
#include "ui/MainWindow.h"

namespace {

// The dialog record without the members added after the version-4 layout, as the other saves.
constexpr DWORD kOpenFileNameSize = 76;
constexpr int kFilterSize = 300;
constexpr int kMessageSize = 1024;

// ShellExecuteW's small results are its own codes; the error box speaks the system's.
DWORD ShellErrorCode(INT_PTR result) {
    switch (result) {
    case 0:
    case SE_ERR_OOM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        return ERROR_NO_ASSOCIATION;
    case SE_ERR_SHARE:
        return ERROR_SHARING_VIOLATION;
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        return ERROR_DDE_FAIL;
    case SE_ERR_DLLNOTFOUND:
        return ERROR_DLL_NOT_FOUND;
    default:
        return static_cast<DWORD>(result); // file and path not found, access denied: the same codes
    }
}

} // namespace

bool GetSelectedAttachment(ReportListView& list, RowMedia& media, bool contentOnly) {
    if (!list.listControl || list.GetSelectedCount() != 1)
        return false;
    ReportItem* item = nullptr;
    int row = list.NextSelectedRow(-1);
    if (row < 0 || !list.GetRowItem(row, item) || !item)
        return false;
    // Every record of the log list is a LogRow.
    if (!FindRowMedia(*static_cast<LogRow*>(item), media))
        return false;
    return !contentOnly || media.content.source >= 0;
}

void MakeAttachmentName(const RowMedia& media, int limit, wchar_t (&name)[kAttachmentNameSize]) {
    wchar_t base[kConversationFileBaseSize];
    wchar_t extension[kMediaExtensionSize];
    MakeMediaBaseName(media.originalName, media.contentExtension, limit, base, extension);
    FormatText(name, L"%s%s", base, extension);
}

void OpenSelectedAttachment(MainWindow& window) {
    RowMedia media;
    if (!GetSelectedAttachment(window.list, media, true))
        return;
    wchar_t name[kAttachmentNameSize];
    MakeAttachmentName(media, kConversationNameLimit, name);
    // The shell decides by the copy's name; the object's own type counts as much, so that no name
    // given in a message can make "open" run what came from the archive.
    if (IsRunnableFileName(name) || IsRunnableFileName(media.contentExtension)) {
        wchar_t text[kMessageSize];
        FormatText(text, GetString(IDS_ATTACHMENT_RUNNABLE), name);
        MessageBoxW(window.window, text, kProgramName, MB_OK | MB_ICONWARNING);
        return;
    }
    wchar_t folder[kMaxPath];
    wchar_t path[kMaxPath];
    if (!MakeAttachmentCopyFolder(folder)) {
        ShowErrorMessage(0, window.window);
        return;
    }
    int room = kMaxPath - 1 - static_cast<int>(std::wcslen(folder)) - 1 - kMediaExtensionSize;
    if (room < kConversationNameLimit)
        MakeAttachmentName(media, room, name);
    if (room < 1 || !JoinPath(path, folder, name)) {
        ShowErrorMessage(ERROR_FILENAME_EXCED_RANGE, window.window);
        return;
    }
    if (!CopyMediaToFile(media.content, path)) {
        ShowErrorMessage(0, window.window);
        return;
    }
    INT_PTR result = reinterpret_cast<INT_PTR>(ShellExecuteW(window.window, L"open", path, nullptr, folder,
                                                             SW_SHOWNORMAL));
    if (result <= 32)
        ShowErrorMessage(ShellErrorCode(result), window.window);
}

void SaveSelectedAttachment(MainWindow& window) {
    RowMedia media;
    if (!GetSelectedAttachment(window.list, media, true))
        return;
    wchar_t name[kAttachmentNameSize];
    MakeAttachmentName(media, kConversationNameLimit, name);
    wchar_t path[kMaxPath];
    CopyText(path, name);
    // "All files", whatever the object's type: the name keeps the extension it has.
    // "All files (*.*)", its pattern, and the zero that ends the list.
    wchar_t filters[kFilterSize] = {};
    int used = FormatText(filters, kFilterSize - 6, L"%s (*.*)", GetString(IDS_FILTER_ALL_FILES));
    CopyText(filters + used + 1, 4, L"*.*");
    filters[used + 5] = L'\0';
    const wchar_t* extension = media.contentExtension[0] == L'.' ? media.contentExtension + 1 : nullptr;
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = kOpenFileNameSize;
    dialog.hwndOwner = window.window;
    dialog.lpstrFilter = filters;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = kMaxPath;
    dialog.lpstrTitle = GetString(IDS_SAVE_ATTACHMENT_TITLE);
    dialog.lpstrDefExt = extension;
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog))
        return;
    // Replacing a file that the load reads would destroy the client's history.
    if (window.options && IsHistorySourceFile(path, window.options->logsFolder)) {
        ShowErrorMessage(ERROR_ACCESS_DENIED, window.window);
        return;
    }
    if (!CopyMediaToFile(media.content, path))
        ShowErrorMessage(0, window.window);
}

void UpdateAttachmentCommands(MainWindow& window, HMENU menu) {
    RowMedia media;
    bool present = GetSelectedAttachment(window.list, media, true);
    EnableMenuItem(menu, IDM_OPEN_ATTACHMENT, MF_BYCOMMAND | (present ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, IDM_SAVE_ATTACHMENT, MF_BYCOMMAND | (present ? MF_ENABLED : MF_GRAYED));
}
