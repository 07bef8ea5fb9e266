// Opens one of the client's history files for a reader: read only, as an existing file, shared
// for reading and writing with the client, which may go on writing it while it is read.
//     HANDLE file = OpenSourceFile(sink, path, FILE_ATTRIBUTE_NORMAL);
//     if (file != INVALID_HANDLE_VALUE) { read it; CloseHandle(file); }
#pragma once

#include <windows.h>

#include "logs/LogItem.h"

// INVALID_HANDLE_VALUE when the file cannot be opened. A file that another process holds
// exclusively, or whose path is longer than the system takes, is counted in the sink as a source
// that could not be read; any other failure (a file that is not there) only skips it. Paths past
// the classic 259 characters are opened in their "\\?\" form.
HANDLE OpenSourceFile(LogSink& sink, const wchar_t* path, DWORD flagsAndAttributes);
