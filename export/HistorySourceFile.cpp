#include "export/HistorySourceFile.h"

#include <windows.h>

#include "logs/DirectoryScan.h"
#include "logs/LongPath.h"

namespace {

struct FileIdentity {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
};

// No access is asked for, so a file that another process holds exclusively can still be told. The
// long form reaches the files of a logs folder deeper than 259 characters, which the load reads.
bool GetFileIdentity(const wchar_t* path, FileIdentity& identity) {
    wchar_t open[kLongPathSize];
    if (!MakeLongPath(open, path))
        return false;
    HANDLE file = CreateFileW(open, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    bool ok = GetFileInformationByHandle(file, &information) != FALSE;
    CloseHandle(file);
    if (ok)
        identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    return ok;
}

// The database with its companions, the record files, and the client's data export.
const wchar_t* const kSourcePatterns[] = {L"main.db*", L"*.dbb", L"messages.json", L"*.tar"};

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

} // namespace

bool IsHistorySourceFile(const wchar_t* path, const wchar_t* logsFolder) {
    FileIdentity target;
    if (!path || !path[0] || !GetFileIdentity(path, target))
        return false;
    // A logs folder may name the export file itself.
    DWORD attributes = logsFolder && logsFolder[0] ? LongPathAttributes(logsFolder) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        FileIdentity source;
        return GetFileIdentity(logsFolder, source) && SameFile(source, target);
    }
    for (const wchar_t* pattern : kSourcePatterns) {
        DirectoryScan scan(logsFolder ? logsFolder : L"", pattern);
        while (scan.Next()) {
            FileIdentity source;
            if (scan.IsDirectory() || !scan.entryPath[0] || !GetFileIdentity(scan.entryPath, source))
                continue;
            if (SameFile(source, target))
                return true;
        }
    }
    return false;
}
