// The index page of the one-file-per-conversation export in the HTML formats: one row per
// conversation with a link to its file, its display name and id, the number of its entries and
// the times of its first and last entry, in the page frame of the list's HTML exports.
#pragma once

#include "common/StringList.h"
#include "export/ConversationGroups.h"
#include "logs/LogListView.h"

constexpr wchar_t kSplitIndexName[] = L"index.html";

// fileNames holds group g's file name at index g. Rows come in the order of the file names.
// 1 on success, 0 when the file cannot be created or a write fails (the system's last error
// then tells why).
int WriteSplitIndexPage(LogListView& list, const wchar_t* path, const ConversationGroups& groups,
                        const StringList& fileNames);

// The file name as a link target: the characters that a URL reads as its own ('%', '#', blanks)
// percent-encoded, the rest as they are (the page escapes the attribute as any text).
bool MakeFileLink(const wchar_t* fileName, TextBuffer& link);
