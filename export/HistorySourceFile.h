// Whether a file that an export or a save is about to replace is one of the client's history files
// that the load reads (or that belong with them): main.db with its journal, WAL and shared-memory
// files, the .dbb record files, and the client's data export (messages.json, *.tar, or the export
// file that the logs folder names). Files are compared by identity (volume and file index), so
// any spelling of the same file counts: another case, a relative or short name, another drive
// letter or share for the same volume, a hard link.
//     if (IsHistorySourceFile(path, options.logsFolder)) refuse: nothing is written.
// An export of many files gathers the history's files once and checks each of its own against
// them:
//     HistorySources sources;
//     CollectHistorySources(options.logsFolder, sources);
//     for each file: if (IsHistorySource(sources, path)) refuse;
//     FreeHistorySources(sources);
#pragma once

#include <windows.h>

#include <cstdint>

struct HistorySource {
    uint64_t index; // the file's index on its volume
    DWORD volume;   // the volume's serial number
};

struct HistorySources {
    HistorySource* files = nullptr;
    int count = 0;
};

// path: the file about to be written; logsFolder: the folder the load reads (empty: the current
// directory). False when path names no existing file.
bool IsHistorySourceFile(const wchar_t* path, const wchar_t* logsFolder);

// The identities of the files that a load of logsFolder reads. False when memory runs out (then
// sources holds those found until then, and the caller should refuse to write).
bool CollectHistorySources(const wchar_t* logsFolder, HistorySources& sources);
// IsHistorySourceFile against sources gathered before.
bool IsHistorySource(const HistorySources& sources, const wchar_t* path);
void FreeHistorySources(HistorySources& sources);
