/*
 * Writes the items of a list into a folder, one file per conversation, plus an index page for the
 * HTML formats. ExportAllItemsByConversation collects the items to export and passes them to
 * WriteConversationFiles, which wraps WriteFiles in a wait cursor. WriteFiles groups the items,
 * names the files, checks what would be replaced, makes the folder, then writes the groups and
 * last the index. Group number g ties the steps together: it selects the group, its file name and
 * its index row. The reason for a failure travels in the system's last error, so cleanup saves and
 * restores it.
 */
#include "export/SplitExport.h"

#include <cstdlib>
#include <cwchar>

#include "export/ConversationFileName.h"
#include "export/ConversationGroups.h"
#include "export/ExportFormat.h"
#include "export/HistorySourceFile.h"
#include "export/OutputFile.h"
#include "export/SaveItems.h"
#include "export/SplitIndexPage.h"
#include "export/TextWriters.h"
#include "logs/JoinPath.h"
#include "logs/LogRow.h"
#include "logs/ProfileLocator.h"
#include "logs/StringPool.h"
#include "ui/ErrorMessage.h"
#include "ui/WaitCursor.h"

namespace {

// The room a name needs beyond its base: " (1234567)" for a repeated name, and the extension.
constexpr int kNameSuffixRoom = 16;

const wchar_t* ExtensionOf(int format) {
    switch (format) {
    case CommaDelimited:
    case CommaDelimitedUtf8:
        return L".csv";
    case HtmlHorizontal:
    case HtmlVertical:
        return L".html";
    case Xml:
        return L".xml";
    // The formats not named above, TabDelimited among them, are plain text.
    default:
        return L".txt";
    }
}

// The folder as it is, or made now; existed tells which.
bool MakeFolder(const wchar_t* folder, bool& existed) {
    existed = false;
    // Creating first and asking afterwards leaves no gap in which the folder could appear between
    // a check and the creation. CreateDirectoryW makes just the last level, so a missing parent
    // folder is a failure.
    if (CreateDirectoryW(folder, nullptr))
        return true;
    // Taken before GetFileAttributesW, which can replace the last error.
    DWORD error = GetLastError();
    DWORD attributes = GetFileAttributesW(folder);
    // A plain file of that name also gives ERROR_ALREADY_EXISTS, so the attributes must confirm
    // that it is a folder.
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        existed = true;
        return true;
    }
    SetLastError(error);
    return false;
}

// One file name per group, in group order, unique within the folder.
bool NameFiles(const ConversationGroups& groups, int format, int limit, StringList& fileNames) {
    FileNameSet taken;
    // The index page's name is taken before any conversation's, so that a conversation named
    // "index" cannot claim the same file.
    bool ok = !IsHtmlFormat(format) || ReserveFileName(taken, kSplitIndexName);
    for (int g = 0; g < groups.groupCount && ok; g++) {
        const ConversationGroup& group = groups.groups[g];
        wchar_t base[kConversationFileBaseSize];
        MakeConversationBaseName(StringPool::GetText(group.displayName), StringPool::GetText(group.key.text),
                                 limit, base);
        wchar_t name[kConversationFileSize];
        // One name is appended per group, which keeps index g of fileNames on group g; the writing
        // loop and the index page rely on that.
        ok = ClaimFileName(taken, base, ExtensionOf(format), name) && fileNames.Append(name) >= 0;
    }
    FreeFileNames(taken);
    if (!ok)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return ok;
}

// A folder that was there before may hold anything, a history file under one of these names
// among it (a hard link, say): then nothing is written.
bool ReplacesHistorySource(const wchar_t* folder, const StringList& fileNames, const wchar_t* logsFolder) {
    for (int g = 0; g < fileNames.count; g++) {
        wchar_t path[kMaxPath];
        if (JoinPath(path, folder, fileNames.Get(g)) && IsHistorySourceFile(path, logsFolder))
            return true;
    }
    return false;
}

bool WriteGroupFile(LogListView& list, ReportItem* const* items, const ConversationGroups& groups, int g,
                    int format, const wchar_t* path) {
    OutputFile file;
    if (!CreateOutputFile(file, path))
        return false;
    WriteExportMark(file, format);
    WriteExportHeader(list, file, format);
    bool itemsWritten = true;
    const ConversationGroup& group = groups.groups[g];
    // The group is a run of groups.order, whose entries are indexes into items: start 5 and count
    // 3 write items[order[5]], items[order[6]] and items[order[7]]. The footer and the close below
    // still run after a failed item, so the handle is not left open.
    for (int i = 0; i < group.count && itemsWritten; i++)
        itemsWritten = list.WriteItem(file, items[groups.order[group.start + i]], format) != 0;
    WriteExportFooter(list, file, format);
    return FinishExportFile(file, itemsWritten);
}

bool WriteFiles(LogListView& list, ReportItem* const* items, int count, int format, const wchar_t* folder,
                const wchar_t* logsFolder) {
    // Every full path must fit a path buffer, the longest repeated name included.
    int limit = kMaxPath - 1 - static_cast<int>(std::wcslen(folder)) - 1 - kNameSuffixRoom;
    // The two single units taken off above are the terminator and the separator: a folder of 40
    // characters leaves kMaxPath - 58 for the base name, before this cap.
    if (limit > kConversationNameLimit)
        limit = kConversationNameLimit;
    // With a folder this long not even a one-character base name would fit, so it is refused
    // before anything is grouped or created.
    if (limit < 1) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    ConversationGroups groups;
    if (!GroupByConversation(items, count, groups)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    StringList fileNames;
    bool existed = false;
    bool ok = NameFiles(groups, format, limit, fileNames);
    // The folder path itself may name a history file, so it is checked before MakeFolder touches
    // the disk.
    if (ok && IsHistorySourceFile(folder, logsFolder)) {
        SetLastError(ERROR_ACCESS_DENIED);
        ok = false;
    }
    ok = ok && MakeFolder(folder, existed);
    // A folder made just now is empty, so the names need checking only when it existed before.
    if (ok && existed && ReplacesHistorySource(folder, fileNames, logsFolder)) {
        SetLastError(ERROR_ACCESS_DENIED);
        ok = false;
    }
    // Done once ahead of the loop, so that the files of one export share the same columns.
    list.ComputeVisibleColumns();
    wchar_t path[kMaxPath];
    for (int g = 0; g < groups.groupCount && ok; g++)
        ok = JoinPath(path, folder, fileNames.Get(g)) && WriteGroupFile(list, items, groups, g, format, path);
    // The index comes last and only after every group file succeeded, so its links lead to files
    // that were written.
    if (ok && IsHtmlFormat(format))
        ok = JoinPath(path, folder, kSplitIndexName) && WriteSplitIndexPage(list, path, groups, fileNames);
    // The cleanup below may change the last error, which the caller still has to report.
    DWORD error = GetLastError();
    fileNames.Clear();
    FreeConversationGroups(groups);
    SetLastError(error);
    return ok;
}

} // namespace

bool WriteConversationFiles(LogListView& list, ReportItem* const* items, int count, int format,
                            const wchar_t* folder, const wchar_t* logsFolder) {
    if (!folder || !folder[0]) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    ShowWaitCursor();
    bool ok = WriteFiles(list, items, count, format, folder, logsFolder);
    // Kept across RestoreCursor, for the same reason as in WriteFiles.
    DWORD error = GetLastError();
    RestoreCursor();
    SetLastError(error);
    return ok;
}

int ExportAllItemsByConversation(LogListView& list, int format, const wchar_t* folder,
                                 const wchar_t* logsFolder) {
    // Room for one pointer even when the list is empty: malloc of zero bytes may return null,
    // which would look like a lack of memory.
    size_t capacity = static_cast<size_t>(list.itemCount > 0 ? list.itemCount : 1);
    ReportItem** items = static_cast<ReportItem**>(std::malloc(capacity * sizeof(ReportItem*)));
    if (!items) {
        ShowErrorMessage(ERROR_NOT_ENOUGH_MEMORY, nullptr);
        return 0;
    }
    int count = 0;
    // Each stored item is added at most once, so itemCount slots are enough. The array borrows the
    // items, and freeing it below leaves them to the list.
    for (int i = 0; i < list.itemCount; i++) {
        ReportItem* item = list.GetItemAt(i);
        if (list.IncludeInExport(item))
            items[count++] = item;
    }
    bool ok = WriteConversationFiles(list, items, count, format, folder, logsFolder);
    DWORD error = GetLastError();
    std::free(items);
    if (!ok)
        ShowErrorMessage(error, nullptr);
    return ok ? 1 : 0;
}
