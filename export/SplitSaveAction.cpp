// The window's save of the selected rows by conversation: the save dialog asks for a folder name
// and a format, then the selection goes through WriteConversationFiles in its displayed order,
// and a message says where the files went (a split of many files takes a while to look at).
#include "export/WindowActions.h"

#include <cstdlib>

#include "common/BoundedText.h"
#include "export/ExportPathError.h"
#include "export/ExportFormat.h"
#include "export/HistorySourceFile.h"
#include "export/MediaPage.h"
#include "export/SplitExport.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "settings/Options.h"
#include "ui/ErrorMessage.h"
#include "ui/MainWindow.h"

void SaveSelectedItemsByConversation(MainWindow& window) {
    if (!window.options)
        return;
    wchar_t folder[kSavePathSize];
    int filterIndex = window.options->saveFilterIndex;
    if (!ShowSplitSaveDialog(window, folder, filterIndex))
        return;
    window.options->saveFilterIndex = filterIndex;
    RememberSaveFolder(window, folder);
    if (IsHistorySourceFile(folder, window.options->logsFolder)) {
        PathError error;
        SetHistorySourceError(error, folder);
        ShowPathErrorMessage(error, window.window);
        return;
    }
    ReportListView& list = window.list;
    int rows = list.GetRowCount();
    ReportItem** items = static_cast<ReportItem**>(
        std::malloc(static_cast<size_t>(rows > 0 ? rows : 1) * sizeof(ReportItem*)));
    if (!items) {
        ShowErrorMessage(ERROR_NOT_ENOUGH_MEMORY, window.window);
        return;
    }
    int count = 0;
    for (int row = list.NextSelectedRow(-1); row >= 0 && row < rows && count < rows;
         row = list.NextSelectedRow(row)) {
        ReportItem* item = nullptr;
        if (list.GetRowItem(row, item))
            items[count++] = item;
    }
    // Only a selection with objects of an archive asks, and only for the HTML types, whose
    // pages show them: every other save stays what it was.
    bool withMedia = IsHtmlFormat(filterIndex) && HasArchiveObjects(items, count) &&
                     MessageBoxW(window.window, GetString(IDS_SPLIT_SAVE_MEDIA), L"Chronoquaint",
                                 MB_YESNO | MB_ICONQUESTION) == IDYES;
    SplitResult result;
    bool ok = WriteConversationFiles(window.list, items, count, filterIndex, folder, window.options->logsFolder,
                                     result, withMedia);
    std::free(items);
    if (!ok) {
        ShowPathErrorMessage(result.error, window.window);
        return;
    }
    wchar_t done[kErrorTextSize];
    FormatText(done, GetString(IDS_SPLIT_DONE), result.filesWritten, folder);
    MessageBoxW(window.window, done, L"Chronoquaint", MB_ICONINFORMATION);
}
