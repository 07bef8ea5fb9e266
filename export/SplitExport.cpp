#include "export/SplitExport.h"

#include <cstdlib>
#include <cwchar>

#include "common/GrowArray.h"
#include "export/ConversationFileName.h"
#include "export/ConversationGroups.h"
#include "export/ExportFormat.h"
#include "export/ExactNameFolder.h"
#include "export/ExportPathError.h"
#include "export/HistorySourceFile.h"
#include "export/OutputFile.h"
#include "export/MediaPage.h"
#include "export/SaveItems.h"
#include "export/SplitIndexPage.h"
#include "export/SplitMedia.h"
#include "export/TextWriters.h"
#include "export/WrittenFileSet.h"
#include "logs/JoinPath.h"
#include "logs/LogRow.h"
#include "logs/ProfileLocator.h"
#include "logs/StringPool.h"
#include "ui/WaitCursor.h"

namespace {

// The room a name needs beyond its base: " (1234567)" for a repeated name, and the extension.
constexpr int kNameSuffixRoom = 16;
// Other names tried for a conversation whose name leads to a file this run already wrote.
constexpr int kOtherNameTries = 100;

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

// Everything one split works with, from the grouping to the index page.
struct Split {
    LogListView& list;
    ReportItem* const* items;
    int format;
    const wchar_t* folder;
    const wchar_t* logsFolder;
    int limit = 0; // characters of a base name, so that every path fits its buffer
    ConversationGroups groups;
    FileNameSet taken;
    SplitFiles files;
    WrittenFileSet opened;
    PathError& error;
    bool withMedia = false; // each page's objects beside it (SplitMedia.h)
    HistorySources sources{}; // gathered when the folder was there before
    bool sourcesGathered = false;
    // The folder's form whose new names Wine looks up by their spelling, when this run made it
    // (ExactNameFolder.h); empty otherwise. Messages name the folder as given.
    wchar_t exactFolder[kExactFolderSize] = L"";
    char* block = nullptr; // the output block every file writes through, one after another
};

// Whether path is a file the load reads: against the files gathered once, when the folder was
// there before (a folder made now holds only this run's files, and a new name is rarely checked).
bool ReplacesSourceAt(Split& split, const wchar_t* path) {
    return split.sourcesGathered ? IsHistorySource(split.sources, path) : IsHistorySourceFile(path, split.logsFolder);
}

void BaseNameOf(const Split& split, int g, wchar_t (&base)[kConversationFileBaseSize]) {
    const ConversationGroup& group = split.groups.groups[g];
    MakeConversationBaseName(StringPool::GetText(group.displayName), StringPool::GetText(group.key.text),
                             split.limit, base);
}

// Gives group g a name not yet given out in the folder; false when memory or numbers run out.
bool NameGroup(Split& split, int g) {
    wchar_t base[kConversationFileBaseSize];
    BaseNameOf(split, g, base);
    wchar_t name[kConversationFileSize];
    if (!ClaimFileName(split.taken, base, ExtensionOf(split.format), name))
        return false;
    int index = split.files.names.Append(name);
    if (index < 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    split.files.nameOfGroup[g] = index;
    return true;
}

// One file name per group, in group order, unique within the folder.
bool NameFiles(Split& split) {
    int groupCount = split.groups.groupCount;
    split.files.nameOfGroup =
        static_cast<int*>(std::malloc(static_cast<size_t>(groupCount ? groupCount : 1) * sizeof(int)));
    if (!split.files.nameOfGroup ||
        (IsHtmlFormat(split.format) && !ReserveFileName(split.taken, kSplitIndexName))) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    for (int g = 0; g < groupCount; g++) {
        if (!NameGroup(split, g))
            return false;
    }
    return true;
}

// A folder that was there before may hold anything, a history file under one of these names
// among it (a hard link, say): then nothing is written.
bool ReplacesHistorySource(Split& split) {
    split.sourcesGathered = CollectHistorySources(split.logsFolder, split.sources);
    if (!split.sourcesGathered) {
        SetPathError(split.error, ERROR_NOT_ENOUGH_MEMORY, split.folder);
        return true;
    }
    for (int g = 0; g < split.groups.groupCount; g++) {
        wchar_t path[kMaxPath];
        if (JoinPath(path, split.folder, SplitFileName(split.files, g)) && IsHistorySource(split.sources, path)) {
            SetHistorySourceError(split.error, path);
            return true;
        }
    }
    return false;
}

// Opens group g's file; a name that leads to a file of this run gives way to the group's next
// numbered name. The path opened is left in path.
bool OpenGroupFile(Split& split, int g, OutputFile& file, bool& created, wchar_t (&path)[kMaxPath]) {
    for (int tries = 0; tries < kOtherNameTries; tries++) {
        if (!JoinPath(path, split.folder, SplitFileName(split.files, g))) {
            SetExportPathError(split.error, ERROR_FILENAME_EXCED_RANGE, split.folder, true);
            return false;
        }
        // A name given out now was not among those checked before the first file.
        if (tries > 0 && ReplacesSourceAt(split, path)) {
            SetHistorySourceError(split.error, path);
            return false;
        }
        wchar_t exact[kExactFolderSize + kConversationFileSize];
        const wchar_t* open = path;
        if (split.exactFolder[0] && JoinPath(exact, split.exactFolder, SplitFileName(split.files, g)))
            open = exact;
        int opened = OpenUnwrittenFile(split.opened, file, open, created);
        if (opened > 0)
            return true;
        if (opened == 0) {
            SetExportPathError(split.error, 0, path, false);
            return false;
        }
        if (!NameGroup(split, g)) {
            SetExportPathError(split.error, 0, path, false);
            return false;
        }
    }
    SetPathError(split.error, ERROR_FILE_EXISTS, path);
    return false;
}

bool WriteGroupFile(Split& split, int g) {
    OutputFile file;
    bool created = false;
    wchar_t path[kMaxPath];
    if (!OpenGroupFile(split, g, file, created, path))
        return false;
    LendOutputBlock(file, split.block);
    LogListView& list = split.list;
    const ConversationGroup& group = split.groups.groups[g];
    // The objects go first: the page's cells link the names they were copied under.
    MediaPage media;
    if (split.withMedia &&
        !CopyConversationMedia(split.taken, split.folder, SplitFileName(split.files, g), split.items,
                               split.groups.order + group.start, group.count, split.logsFolder, media)) {
        SetExportPathError(split.error, 0, media.failedPath, media.failedOnFolder);
        CloseOutputFile(file);
        if (created)
            DeleteFileW(path);
        FreeMediaPage(media);
        return false;
    }
    list.mediaPage = split.withMedia ? &media : nullptr;
    const wchar_t* shown = StringPool::GetText(group.displayName);
    list.splitPageName = shown[0] ? shown : StringPool::GetText(group.key.text);
    WriteExportMark(file, split.format);
    WriteExportHeader(list, file, split.format);
    list.splitPageName = nullptr;
    bool itemsWritten = true;
    for (int i = 0; i < group.count && itemsWritten; i++)
        itemsWritten = list.WriteItem(file, split.items[split.groups.order[group.start + i]], split.format) != 0;
    WriteExportFooter(list, file, split.format);
    list.mediaPage = nullptr;
    FreeMediaPage(media);
    if (FinishExportFile(file, itemsWritten))
        return true;
    SetExportPathError(split.error, 0, path, false);
    // A file this run began and could not finish is no file of the split; one that was there
    // before is already emptied, and stays.
    if (created)
        DeleteFileW(path);
    return false;
}

// The index page lists the files written, also after a failure, and is always written last.
bool WriteIndex(Split& split, bool recordError) {
    wchar_t path[kMaxPath];
    PathError indexError;
    OutputFile file;
    bool created = false;
    bool ok = false;
    if (!JoinPath(path, split.folder, kSplitIndexName)) {
        SetExportPathError(indexError, ERROR_FILENAME_EXCED_RANGE, split.folder, true);
    } else {
        int opened = OpenUnwrittenFile(split.opened, file, path, created);
        if (opened < 0)
            SetPathError(indexError, ERROR_FILE_EXISTS, path);
        else if (opened == 0)
            SetExportPathError(indexError, 0, path, false);
        else if (!(ok = WriteSplitIndexPage(split.list, file, split.groups, split.files) != 0))
            SetExportPathError(indexError, 0, path, false);
    }
    if (!ok && recordError)
        split.error = indexError;
    return ok;
}

// Checks and makes the folder; false (with the error) when nothing may be written.
bool PrepareFolder(Split& split) {
    if (IsHistorySourceFile(split.folder, split.logsFolder)) {
        SetHistorySourceError(split.error, split.folder);
        return false;
    }
    bool existed = false;
    if (!MakeFolder(split.folder, existed)) {
        SetExportPathError(split.error, 0, split.folder, true);
        return false;
    }
    if (!existed)
        MakeExactNameFolder(split.folder, split.exactFolder);
    return !(existed && ReplacesHistorySource(split));
}

bool WriteSplit(Split& split, int count) {
    // Every full path must fit a path buffer, the longest repeated name included.
    split.limit = kMaxPath - 1 - static_cast<int>(std::wcslen(split.folder)) - 1 - kNameSuffixRoom;
    if (split.limit > kConversationNameLimit)
        split.limit = kConversationNameLimit;
    if (split.limit < 1) {
        SetPathError(split.error, ERROR_FILENAME_EXCED_RANGE, split.folder);
        return false;
    }
    ConversationNaming naming;
    naming.names = &split.list.conversationNames;
    naming.owner = split.list.ownerName;
    if (!GroupByConversation(split.items, count, split.groups, &naming)) {
        SetPathError(split.error, ERROR_NOT_ENOUGH_MEMORY, split.folder);
        return false;
    }
    if (!NameFiles(split)) {
        SetPathError(split.error, 0, split.folder);
        return false;
    }
    if (!PrepareFolder(split))
        return false;
    split.list.ComputeVisibleColumns();
    // Without it each file allocates its own.
    split.block = static_cast<char*>(std::malloc(kOutputBlockSize));
    bool ok = true;
    while (ok && split.files.written < split.groups.groupCount) {
        ok = WriteGroupFile(split, split.files.written);
        if (ok)
            split.files.written++;
    }
    if (IsHtmlFormat(split.format))
        ok = WriteIndex(split, ok) && ok;
    return ok;
}

} // namespace

bool WriteConversationFiles(LogListView& list, ReportItem* const* items, int count, int format,
                            const wchar_t* folder, const wchar_t* logsFolder, SplitResult& result,
                            bool withMedia) {
    result = SplitResult();
    if (!folder || !folder[0]) {
        SetPathError(result.error, ERROR_PATH_NOT_FOUND, folder);
        return false;
    }
    ShowWaitCursor();
    Split split{list, items, format, folder, logsFolder ? logsFolder : L"", 0, {}, {}, {}, {}, result.error,
                withMedia && IsHtmlFormat(format)};
    bool ok = WriteSplit(split, count < 0 ? 0 : count);
    result.filesWritten = split.files.written;
    split.files.names.Clear();
    std::free(split.files.nameOfGroup);
    FreeFileNames(split.taken);
    FreeWrittenFiles(split.opened);
    FreeHistorySources(split.sources);
    std::free(split.block);
    FreeConversationGroups(split.groups);
    RestoreCursor();
    SetLastError(result.error.code);
    return ok;
}

ReportItem** CollectExportItems(LogListView& list, int& count) {
    count = 0;
    size_t capacity = static_cast<size_t>(list.itemCount > 0 ? list.itemCount : 1);
    ReportItem** items = static_cast<ReportItem**>(std::malloc(capacity * sizeof(ReportItem*)));
    if (!items)
        return nullptr;
    for (int i = 0; i < list.itemCount; i++) {
        ReportItem* item = list.GetItemAt(i);
        if (list.IncludeInExport(item))
            items[count++] = item;
    }
    return items;
}

int ExportAllItemsByConversation(LogListView& list, int format, const wchar_t* folder,
                                 const wchar_t* logsFolder, bool withMedia) {
    int count = 0;
    ReportItem** items = CollectExportItems(list, count);
    if (!items) {
        ShowErrorMessage(ERROR_NOT_ENOUGH_MEMORY, nullptr);
        return 0;
    }
    SplitResult result;
    bool ok = WriteConversationFiles(list, items, count, format, folder, logsFolder, result, withMedia);
    std::free(items);
    if (!ok)
        ShowPathErrorMessage(result.error, nullptr);
    return ok ? 1 : 0;
}
