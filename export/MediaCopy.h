// One stored piece of an archive's object written to a file of its own, byte for byte: the
// attachment commands and the exports with the objects beside their pages use it.
#pragma once

#include "logs/ArchiveMedia.h"

// Creates path anew (an existing file is replaced) and copies the member's bytes into it. False
// with the system's last error set when the file cannot be made or a read or write fails; a file
// left half written would pass for the object, so it is deleted then.
bool CopyMediaToFile(const MediaMember& member, const wchar_t* path);
// The same through a reader that the copies of one export share.
bool CopyMediaToFile(MediaReader& reader, const MediaMember& member, const wchar_t* path);
