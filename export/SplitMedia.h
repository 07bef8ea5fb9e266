// The objects of one conversation's page in the export by conversation with "/media": a folder
// name beside the page's ("Alice (a)_files" for "Alice (a).html"), unique among the names of
// the split folder, and the page's objects copied into it (MediaPage.h).
#pragma once

#include "export/ConversationFileName.h"
#include "export/MediaPage.h"

// Claims the folder's name in taken and copies the objects of items[order[i]], i below count.
// False with the system's last error set (and page.failedPath) when that fails.
bool CopyConversationMedia(FileNameSet& taken, const wchar_t* folder, const wchar_t* pageName,
                           ReportItem* const* items, const int* order, int count, const wchar_t* logsFolder,
                           MediaPage& page);
