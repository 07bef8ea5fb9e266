// The HTML exports with the archive's objects beside their pages ("/media"): the objects of a
// page's file rows are copied into a folder named after the page ("page_files" beside
// "page.html"), and the page shows them (MediaPage.h). Other formats are written as they are.
#pragma once

#include "logs/LogListView.h"
#include "logs/ProfileLocator.h"

// The folder name for the objects of the page at path (its name without the extension, and
// "_files"), and the page's folder as a full path. False with the system's last error set when
// the path cannot be resolved or the name would not fit a file name.
bool MakeMediaFolderName(const wchar_t* pagePath, wchar_t (&pageFolder)[kMaxPath],
                         wchar_t (&folderName)[kMaxPath]);

// ExportAllItems with the objects: the command line's single export with "/media". 1 on success;
// on failure shows the error message (no owner window) and returns 0.
int ExportAllItemsWithMedia(LogListView& list, int format, const wchar_t* path, const wchar_t* logsFolder);
