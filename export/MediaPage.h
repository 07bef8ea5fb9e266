// The objects of one exported page's file rows: copied from the archive into a folder of the
// page's own beside it, with the markup that the page's file-name cells then show in place of the
// bare name (MediaMarkup.h). While the log list's mediaPage names one, its HTML cells use it.
//     MediaPage page;
//     ok = CopyPageMedia(items, order, count, pageFolder, L"name_files", logsFolder, page);
//     list.mediaPage = &page;  ... write the page ...  list.mediaPage = nullptr;
//     FreeMediaPage(page);
#pragma once

#include "common/StringList.h"
#include "logs/ProfileLocator.h"
#include "report/ReportItem.h"

struct MediaPageEntry {
    const ReportItem* item;
    int markup; // index in MediaPage::markups
};

struct MediaPage {
    MediaPageEntry* entries = nullptr; // sorted by item once copied
    int count = 0;
    int capacity = 0;
    StringList markups;
    // When a copy failed: the path it failed on (the folder's, when that could not be made).
    wchar_t failedPath[kMaxPath] = L"";
    bool failedOnFolder = false; // failedPath was to be the folder
};

// The items are items[order[i]] for i below count (items[i] without an order). Every file row
// of an archive gets its markup; the objects the archive holds are copied into
// pageFolder\mediaFolderName, made when the first one is copied, under cleaned names unique
// within it. False with the system's last error set, and the path in failedPath, when the folder
// cannot be made, a name would not fit a path, a copy fails, or (ERROR_ACCESS_DENIED) a copy would
// replace a file the load reads; the copies made before stay.
bool CopyPageMedia(ReportItem* const* items, const int* order, int count, const wchar_t* pageFolder,
                   const wchar_t* mediaFolderName, const wchar_t* logsFolder, MediaPage& page);
// Whether any of the items is a file row of an archive whose object the archive holds.
bool HasArchiveObjects(ReportItem* const* items, int count);
// The cell markup of item, or null when it is no file row of an archive.
const wchar_t* FindMediaMarkup(const MediaPage& page, const ReportItem* item);
void FreeMediaPage(MediaPage& page);

// The folder beside a page that holds its objects: the page's name without its extension and
// "_files", as browsers save a page's pictures.
constexpr wchar_t kMediaFolderSuffix[] = L"_files";
