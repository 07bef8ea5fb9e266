// logs/ArchiveMedia.h: the objects (attachments) of file rows read from export archives and
// where their bytes are: a member of a tar (by 64-bit offset) or a file of an unpacked folder.
// The index belongs to the load: the export reader registers each archive (BeginMediaSource,
// then IndexMediaSource after reading it), the log list's sink gives each file row its entry
// (AddRowMedia), and the list clears it with the StringPool at every reload. Its users ask:
//     RowMedia media;
//     if (FindRowMedia(row, media) && media.content.source >= 0) CopyMediaMember(media.content, file);
#pragma once

#include <windows.h>

#include <cstdint>

#include "logs/LogRow.h"

class ArchiveFile;

enum MediaKind { MediaFile, MediaPicture, MediaVideo, MediaVoice };

struct MediaMember {      // one stored piece of an object
    int32_t source = -1;  // which archive/folder it is in; -1: not in the archive
    uint64_t offset = 0;  // data offset in the tar (0 for a file of a folder)
    uint64_t size = 0;
    int32_t file = -1;    // a folder's file: its name among the index's names
};

struct RowMedia {
    MediaKind kind;
    MediaMember content;          // <doc_id>.1.<ext>; source -1 when the archive lacks it
    MediaMember poster;           // <doc_id>.2.jpg/.jpeg (a video's poster), or none
    MediaMember transcript;       // <doc_id>.3.vtt (a voice message), or none
    wchar_t contentExtension[16]; // ".jpg" of the .1 member, empty when none
    const wchar_t* originalName;  // the row's file name as the list shows it
    const wchar_t* docId;         // may be long (hostile): never use it as a path unchecked
    uint64_t declaredSize;        // the size the message states, 0 when none
};

// False when the row is no file row of an archive (then it has no object at all).
bool FindRowMedia(const LogRow& row, RowMedia& media);
// Copies a member's bytes exactly, in pieces, to an open file; false on a read or write
// failure (GetLastError tells which). Opens the archive read-only, sharing it.
bool CopyMediaMember(const MediaMember& member, HANDLE destination);
// Reads up to capacity bytes of a member from its start (for a transcript's text).
uint32_t ReadMediaMember(const MediaMember& member, void* buffer, uint32_t capacity);

// The load's side. The archive (a .tar, or a messages.json whose folder holds media\) whose
// entries are being read; the rows added until IndexMediaSource belong to it.
void BeginMediaSource(const wchar_t* path);
// After the archive was read: its media members (the tar's headers, or the folder's media\
// files) go into the index.
void IndexMediaSource(ArchiveFile& file);
// A file row's entry for the object id of the source being read; -1 outside a source or when
// memory runs out.
int32_t AddRowMedia(const char* docId, int32_t kind);
// Forgets every source, row entry and member (each reload, with the StringPool).
void ClearArchiveMedia();
