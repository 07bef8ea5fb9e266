#include "export/HistorySourceFile.h"

#include <windows.h>

#include "logs/DirectoryScan.h"

namespace {

struct FileIdentity {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
};

// No access is asked for, so a file that another process holds exclusively can still be told.
bool GetFileIdentity(const wchar_t* path, FileIdentity& identity) {
    HANDLE file = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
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

// The database with its companions, and the record files.
const wchar_t* const kSourcePatterns[] = {L"main.db*", L"*.dbb"};

} // namespace

bool IsHistorySourceFile(const wchar_t* path, const wchar_t* logsFolder) {
    FileIdentity target;
    if (!path || !path[0] || !GetFileIdentity(path, target))
        return false;
    for (const wchar_t* pattern : kSourcePatterns) {
        DirectoryScan scan(logsFolder ? logsFolder : L"", pattern);
        while (scan.Next()) {
            FileIdentity source;
            if (scan.IsDirectory() || !scan.entryPath[0] || !GetFileIdentity(scan.entryPath, source))
                continue;
            if (source.volume == target.volume && source.indexHigh == target.indexHigh &&
                source.indexLow == target.indexLow)
                return true;
        }
    }
    return false;
}
