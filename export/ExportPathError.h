// The error of an export that failed on a path, with what the path is when that is the cause: a
// file where the export needs a folder, a folder where it needs a file.
//     SetExportPathError(error, GetLastError(), path, false);
//     ShowPathErrorMessage(error, owner);
#pragma once

#include "ui/ErrorMessage.h"

// code 0: the last system error. folderNeeded: the path was to be a folder (a split's), else a file.
void SetExportPathError(PathError& error, DWORD code, const wchar_t* path, bool folderNeeded);
// The refusal to write over a history file that the load reads.
void SetHistorySourceError(PathError& error, const wchar_t* path);
