// The plain records of an export's stored objects, shared by the archive reader (which builds on
// the host for fuzzing) and the window's media commands: what kind of object a file row carries
// and where one stored piece of it lies.
#pragma once

#include <cstdint>

enum MediaKind { MediaFile, MediaPicture, MediaVideo, MediaVoice };

struct MediaMember {     // one stored piece of an object
    int32_t source = -1; // which archive/folder file it is in; -1: not in the archive
    uint64_t offset = 0; // data offset in the tar (0 for a file of a folder)
    uint64_t size = 0;
};
