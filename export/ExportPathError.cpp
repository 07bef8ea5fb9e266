#include "export/ExportPathError.h"

#include "res/resource.h"

void SetExportPathError(PathError& error, DWORD code, const wchar_t* path, bool folderNeeded) {
    if (code == 0)
        code = GetLastError();
    // Asked after the failure, so that the question cannot change the code it reports.
    DWORD attributes = path && path[0] ? GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
    int reason = 0;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folderNeeded && !isFolder)
            reason = IDS_PATH_IS_FILE;
        else if (!folderNeeded && isFolder)
            reason = IDS_PATH_IS_FOLDER;
    }
    SetPathError(error, code, path, reason);
}

void SetHistorySourceError(PathError& error, const wchar_t* path) {
    SetPathError(error, ERROR_ACCESS_DENIED, path, IDS_PATH_IS_HISTORY_SOURCE);
}
