#include "logs/LogLoader.h"

#include <windows.h>

#include <cwchar>

#include "logs/DbbLogReader.h"
#include "logs/DirectoryScan.h"
#include "logs/ExportArchiveReader.h"
#include "logs/HistoryDbReader.h"
#include "logs/JoinPath.h"
#include "logs/LongPath.h"
#include "logs/ProfileLocator.h"

namespace {

struct DbbPrefix {
    const wchar_t* text;
    size_t length;
    SourceKind kind;
};

const DbbPrefix kDbbPrefixes[] = {
    {L"callmember", 10, CallMemberFile},
    {L"chatmsg", 7, ChatMsgFile},
    {L"transfer", 8, TransferFile},
};

} // namespace

// The client names its record files in lower case, but file systems that ignore case may show
// them otherwise.
bool KindOfDbbFile(const wchar_t* name, SourceKind& kind) {
    for (const DbbPrefix& prefix : kDbbPrefixes) {
        if (_wcsnicmp(name, prefix.text, prefix.length) == 0) {
            kind = prefix.kind;
            return true;
        }
    }
    return false;
}

void LoadFolder(LogSink& sink, const wchar_t* folder) {
    sink.lockedFileCount = 0;
    // A folder that is not there (or a share that cannot be reached) is no empty history.
    if (folder && folder[0] && LongPathAttributes(folder) == INVALID_FILE_ATTRIBUTES) {
        CountUnreadableSource(sink, folder);
        return;
    }
    // The client's data export, beside its own files or named instead of the folder.
    if (ReadExportArchives(sink, folder))
        return;
    wchar_t databasePath[kLongPathSize];
    // A profile with main.db keeps its history there; its .dbb files are leftovers. A folder
    // whose files no path can reach holds history that cannot be read, not an empty one.
    if (!JoinPath(databasePath, folder, L"main.db")) {
        CountUnreadableSource(sink, folder);
        return;
    }
    if (LongPathAttributes(databasePath) != INVALID_FILE_ATTRIBUTES) {
        ReadDatabase(sink, databasePath);
        return;
    }
    DirectoryScan scan(folder, L"*.dbb");
    while (scan.Next()) {
        SourceKind kind;
        if (scan.entryPath[0] && KindOfDbbFile(scan.entry.cFileName, kind))
            ReadDbbFile(sink, kind, scan.entryPath);
    }
}
