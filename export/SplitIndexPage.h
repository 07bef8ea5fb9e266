// The index page of the one-file-per-conversation export in the HTML formats: one row per
// conversation with a link to its file, its display name and id, the number of its entries and
// the times of its first and last entry, in the page frame of the list's HTML exports.
#pragma once

#include "common/StringList.h"
#include "export/ConversationGroups.h"
#include "export/OutputFile.h"
#include "logs/LogListView.h"

constexpr wchar_t kSplitIndexName[] = L"index.html";

// The files of one split: the name of each group's file in the folder, and how many of them are
// written (groups 0 .. written - 1, in group order).
struct SplitFiles {
    StringList names;            // every name given out, in order
    int* nameOfGroup = nullptr;  // by group: the index in names of its file's name
    int written = 0;
};

inline const wchar_t* SplitFileName(const SplitFiles& files, int group) {
    return files.names.Get(files.nameOfGroup[group]);
}

// One row for each written file, in the order of the file names. The file is opened by the
// caller (file), so that it can tell a file it wrote itself; the page is written and closed.
// 1 on success, 0 when a write fails (the system's last error then tells why).
int WriteSplitIndexPage(LogListView& list, OutputFile& file, const ConversationGroups& groups,
                        const SplitFiles& files);

// The file name as a link target: the characters that a URL reads as its own ('%', '#', blanks)
// percent-encoded, the rest as they are (the page escapes the attribute as any text).
bool MakeFileLink(const wchar_t* fileName, TextBuffer& link);
