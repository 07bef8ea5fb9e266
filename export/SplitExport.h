// The one-file-per-conversation export: the entries of the list written into a folder, one file
// per conversation (a chat by its chat id, calls and transfers by the user name), each file with
// the same writers, header and footer as a whole export of that format, and for the two HTML
// formats an index page linking them. The command line's "/split" and the window's "save by
// conversation" go through it.
#pragma once

#include "logs/LogListView.h"
#include "ui/ErrorMessage.h"

struct SplitResult {
    int filesWritten = 0; // conversation files, the index page not counted
    PathError error;      // when it failed: the code, the path it failed on and what that path is
};

// Writes the items (in this order within each file) into folder, which is made when it does not
// exist. True when every file was written. False with the error when the folder cannot be made or
// a file cannot be written: the files written before it stay, a file this run began and could not
// finish is removed, and in the HTML formats the index page still lists the files written. Nothing
// is written when the folder, or a file it would replace, is one the load reads (see
// IsHistorySourceFile); a file this run wrote is never opened again under another name. With
// withMedia, an HTML page's objects are copied into a folder beside it and shown on it
// (SplitMedia.h); a copy that fails fails the split there.
bool WriteConversationFiles(LogListView& list, ReportItem* const* items, int count, int format,
                            const wchar_t* folder, const wchar_t* logsFolder, SplitResult& result,
                            bool withMedia = false);

// The stored items that go into an export, in stored order, as ExportAllItems takes them: a block
// to free with std::free, and their count; null when memory runs out.
ReportItem** CollectExportItems(LogListView& list, int& count);

// Every stored item that goes into an export, in stored order, as ExportAllItems takes them.
// 1 on success; on failure shows the error message (no owner window) and returns 0.
int ExportAllItemsByConversation(LogListView& list, int format, const wchar_t* folder,
                                 const wchar_t* logsFolder, bool withMedia = false);
