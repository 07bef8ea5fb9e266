// What an exported page shows in a file row's file-name cell when the archive's objects are
// written beside it: a picture inline, a video's poster linking to the video, a voice message's
// link with its transcript, any other file as a link, and an object the archive lacks by its name
// and the words saying so, without a link.
#pragma once

#include "common/TextBuffer.h"
#include "logs/ArchiveMedia.h"

// Pictures and posters are scaled down to at most this many pixels either way.
constexpr int kPagePictureSize = 320;

struct MediaCellParts {
    MediaKind kind;
    const wchar_t* name;       // the file name as the list shows it, not yet escaped
    const wchar_t* link;       // the object's copy relative to the page, or null when missing
    const wchar_t* posterLink; // a video's poster, or null
    const wchar_t* transcript; // a voice message's words, or null
    const wchar_t* missing;    // the words for an object the archive lacks
};

// Replaces out with the cell's markup; texts and links are escaped here. False when out of memory.
bool BuildMediaCell(const MediaCellParts& parts, TextBuffer& out);
// The relative link of a file in the page's media folder, percent-encoded where a URL reads the
// character as its own, in out.
bool MakeMediaLink(const wchar_t* folderName, const wchar_t* fileName, TextBuffer& out);
