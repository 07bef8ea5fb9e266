// logs/ArchiveMedia.h: the objects (attachments) of file rows read from export archives and
// where their bytes are: a member of a tar (by 64-bit offset) or a file of an unpacked folder.
// The index belongs to the load: the archive reader empties and fills it at each load, and once
// the StringPool is cleared for the next load, rows of the older one find nothing.
//
//   RowMedia media;
//   if (FindRowMedia(row, media) && media.content.source >= 0) {
//       HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
//       MediaReader reader;
//       bool copied = CopyMediaMember(reader, media.content, out);   // GetLastError() when false
//       CloseMediaReader(reader);
//       CloseHandle(out);
//   }
//   char vtt[4096];
//   uint32_t got = ReadMediaMember(media.transcript, vtt, sizeof(vtt));
//
// The texts RowMedia points at stay valid until the next load. A member with source -1 is not
// in the archive (the export left it out), which is ordinary.
#pragma once

#include <windows.h>

#include <cstdint>

#include "logs/ExportArchive.h"
#include "logs/LogRow.h"
#include "logs/MediaMember.h"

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
// An archive kept open between the copies of one export, with the buffer they copy through:
// under Wine, opening and closing the archive for each of hundreds of small objects costs more
// than copying them. Close it before the next load.
struct MediaReader {
    int32_t source = -1;
    int generation = -1; // the load whose index named source
    HANDLE file = INVALID_HANDLE_VALUE;
    void* piece = nullptr;
};
// Copies a member's bytes exactly, in pieces, to an open file; false on a read or write
// failure (GetLastError tells which). The reader opens the member's archive, read-only and
// shared, when it has no other open.
bool CopyMediaMember(MediaReader& reader, const MediaMember& member, HANDLE destination);
void CloseMediaReader(MediaReader& reader);
// Reads up to capacity bytes of a member from its start (for a transcript's text).
uint32_t ReadMediaMember(const MediaMember& member, void* buffer, uint32_t capacity);

// For the archive reader, at the start of each load: empties the index and the keys of the
// messages delivered, and ties them to the StringPool as it is now (rows of a load made before the
// pool's next Clear find their objects; after it, none).
void BeginArchiveLoad();
// For the archive reader: a new store for one tar, whose members are read from path. False when
// memory runs out (the tar is then read without media).
bool BeginTarMedia(const wchar_t* path, ExportMediaTarget& target);
// For the archive reader: a new store for an unpacked export folder, with the files of its
// media\ subfolder filed by doc id and their descriptions read. False when memory runs out;
// unreadable set when a description could not be read or is no JSON.
bool BeginFolderMedia(const wchar_t* folder, ExportMediaTarget& target, bool& unreadable);
