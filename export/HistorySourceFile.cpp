#include "export/HistorySourceFile.h"

#include <cstdlib>

#include "export/FileIndex.h"
#include "logs/DirectoryScan.h"
#include "logs/LongPath.h"

namespace {

// No access is asked for, so a file that another process holds exclusively can still be told. The
// long form reaches the files of a logs folder deeper than 259 characters, which the load reads.
HANDLE OpenForIdentity(const wchar_t* path) {
    wchar_t open[kLongPathSize];
    if (!MakeLongPath(open, path))
        return INVALID_HANDLE_VALUE;
    return CreateFileW(open, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool WholeIdentity(HANDLE file, HistorySource& identity) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information))
        return false;
    identity.index = (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    identity.volume = information.dwVolumeSerialNumber;
    return true;
}

bool GetFileIdentity(const wchar_t* path, HistorySource& identity) {
    HANDLE file = OpenForIdentity(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = WholeIdentity(file, identity);
    CloseHandle(file);
    return ok;
}

bool Add(HistorySources& sources, const HistorySource& source, int& capacity) {
    if (sources.count == capacity) {
        int grown = capacity ? capacity * 2 : 16;
        void* files = std::realloc(sources.files, static_cast<size_t>(grown) * sizeof(HistorySource));
        if (!files)
            return false;
        sources.files = static_cast<HistorySource*>(files);
        capacity = grown;
    }
    sources.files[sources.count++] = source;
    return true;
}

// The database with its companions, the record files, and the client's data export.
const wchar_t* const kSourcePatterns[] = {L"main.db*", L"*.dbb", L"messages.json", L"*.tar"};

} // namespace

bool CollectHistorySources(const wchar_t* logsFolder, HistorySources& sources) {
    sources = HistorySources();
    int capacity = 0;
    // A logs folder may name the export file itself.
    DWORD attributes = logsFolder && logsFolder[0] ? LongPathAttributes(logsFolder) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        HistorySource source;
        return !GetFileIdentity(logsFolder, source) || Add(sources, source, capacity);
    }
    for (const wchar_t* pattern : kSourcePatterns) {
        DirectoryScan scan(logsFolder ? logsFolder : L"", pattern);
        while (scan.Next()) {
            HistorySource source;
            if (scan.IsDirectory() || !scan.entryPath[0] || !GetFileIdentity(scan.entryPath, source))
                continue;
            if (!Add(sources, source, capacity))
                return false;
        }
    }
    return true;
}

namespace {

// The index alone first; the volume is asked for only when an index matches.
bool IsSourceFile(const HistorySources& sources, HANDLE file) {
    uint64_t index = 0;
    bool candidate = !QueryFileIndex(file, index);
    for (int i = 0; i < sources.count && !candidate; i++)
        candidate = sources.files[i].index == index;
    HistorySource identity;
    bool same = false;
    if (candidate && WholeIdentity(file, identity)) {
        for (int i = 0; i < sources.count && !same; i++)
            same = sources.files[i].index == identity.index && sources.files[i].volume == identity.volume;
    }
    return same;
}

} // namespace

bool IsHistorySource(const HistorySources& sources, const wchar_t* path) {
    if (!path || !path[0] || sources.count == 0)
        return false;
    HANDLE file = OpenForIdentity(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool same = IsSourceFile(sources, file);
    CloseHandle(file);
    return same;
}

void FreeHistorySources(HistorySources& sources) {
    std::free(sources.files);
    sources = HistorySources();
}

bool IsHistorySourceFile(const wchar_t* path, const wchar_t* logsFolder) {
    HANDLE file = path && path[0] ? OpenForIdentity(path) : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE)
        return false;
    HistorySources sources;
    // Memory running out refuses the write: better no export than a history overwritten.
    bool complete = CollectHistorySources(logsFolder, sources);
    bool found = !complete || IsSourceFile(sources, file);
    FreeHistorySources(sources);
    CloseHandle(file);
    return found;
}
