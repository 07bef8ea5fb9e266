// Whether a file that an export or a save is about to replace is one of the client's history files
// that the load reads (or that belong with them): main.db with its journal, WAL and shared-memory
// files, the .dbb record files, and the client's data export (messages.json, *.tar, or the export
// file that the logs folder names). Files are compared by identity (volume and file index), so
// any spelling of the same file counts: another case, a relative or short name, another drive
// letter or share for the same volume, a hard link.
//     if (IsHistorySourceFile(path, options.logsFolder)) refuse: nothing is written.
#pragma once

// path: the file about to be written; logsFolder: the folder the load reads (empty: the current
// directory). False when path names no existing file.
bool IsHistorySourceFile(const wchar_t* path, const wchar_t* logsFolder);
