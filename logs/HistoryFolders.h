// Whether a logs folder holds any of the client's history, and which of its subfolders do. The
// window says so when the chosen folder holds none: the user may have picked the client's folder
// that holds the profile folders, or a folder that is not there.
#pragma once

#include "common/TextBuffer.h"

// True when the folder is not there at all (as opposed to one that is there but cannot be read,
// or a share that cannot be reached).
bool IsMissingFolder(const wchar_t* folder);
// True when the loader finds a source of history there: the folder names a file (read as an
// export), or holds main.db, a callmember, chatmsg or transfer .dbb file, a messages.json or a .tar.
bool HoldsHistory(const wchar_t* folder);
// Appends the names of the folder's subfolders that hold history to names, each on a line of its
// own, in the order the file system lists them; returns how many there are.
int ListProfileFolders(const wchar_t* folder, TextBuffer& names);
