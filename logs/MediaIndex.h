// The media of the export archives read by the current load: every tar or unpacked folder is a
// store whose media/ members are filed by doc id, and every file row that names an object gets a
// number here, which its LogItem (and so its LogRow) carries. Program-wide, like the StringPool,
// because stored rows are plain records that can only hold a number; the loader clears it with
// the pool. Pure bookkeeping, free of Windows headers; logs/ArchiveMedia reads the bytes.
//
//   int32_t store = MediaIndex::AddStore();
//   int32_t source = MediaIndex::AddSource(L"C:\\x\\export.tar");
//   MediaIndex::AddMember(store, source, "media/0-abc.1.png", offset, size);
//   uint32_t number = MediaIndex::AddObject(store, MediaPicture, "0-abc", 5, 447);
#pragma once

#include <cstddef>
#include <cstdint>

#include "logs/MediaMember.h"

constexpr size_t kMediaExtensionCapacity = 16; // ".png" and the terminator; longer ones are dropped
constexpr uint32_t kNoMediaText = 0xFFFFFFFFu;

// What one store holds of one doc id.
struct StoredObject {
    int32_t store;
    uint32_t docId; // in the index's texts
    uint32_t docIdLength;
    MediaMember content;     // <doc_id>.1.<ext>
    MediaMember poster;      // <doc_id>.2.jpg or .2.jpeg
    MediaMember transcript;  // <doc_id>.3.vtt
    MediaMember description; // <doc_id>.json
    char contentExtension[kMediaExtensionCapacity]; // ".png", empty when none
    uint32_t originalName; // the description's filename, kNoMediaText when none was read
};

// The object of one file row.
struct MediaObject {
    int32_t store;
    MediaKind kind;
    uint32_t docId; // in the index's texts, kNoMediaText when the message named none
    uint32_t docIdLength;
    uint64_t declaredSize;
};

// The part of a media member's name: the doc id and which piece it is.
enum MediaPart { NoMediaPart, ContentPart, PosterPart, TranscriptPart, DescriptionPart };
// Reads "…/media/<doc_id>.<n>.<ext>" or "…/media/<doc_id>.json" (the folder named media in any
// letter case, at any depth); docId points into name. NoMediaPart for any other name.
MediaPart ParseMediaMemberName(const char* name, size_t nameLength, const char*& docId, size_t& docIdLength,
                               const char*& extension, size_t& extensionLength);

namespace MediaIndex {
void Clear();
// A new store (a tar, or an unpacked folder); -1 when memory runs out.
int32_t AddStore();
// A file members are read from; its path is copied. -1 when memory runs out.
int32_t AddSource(const wchar_t* path);
const wchar_t* SourcePath(int32_t source); // null outside the sources
int32_t SourceCount();
// Files a member of a store by its name; names outside media/ are passed over. Returns the part
// it is, so that a reader can read a description at once. The first member of each part stays.
MediaPart AddMember(int32_t store, int32_t source, const char* name, size_t nameLength, uint64_t offset,
                    uint64_t size);
// Sets the original name of a doc id from its description (UTF-8).
void SetOriginalName(int32_t store, const char* docId, size_t docIdLength, const char* name, size_t nameLength);
// What the store holds of the doc id; null when nothing.
const StoredObject* FindStored(int32_t store, const char* docId, size_t docIdLength);
size_t StoredCount();
// Registers a file row's object; returns its number (from 1), 0 when memory runs out. docId may
// be null (a file that names no object, such as one kept on cloud storage).
uint32_t AddObject(int32_t store, MediaKind kind, const char* docId, size_t docIdLength, uint64_t declaredSize);
const MediaObject* ObjectAt(uint32_t number); // null for 0 and unknown numbers
uint32_t ObjectCount();
// A text of the index (zero-terminated UTF-8); null for kNoMediaText.
const char* Text(uint32_t offset);
} // namespace MediaIndex

// The original name in a description's bytes: the top-level "filename" string (nameLength 0
// when there is none). False when the bytes are no whole JSON object; a name read before the
// damage is still given. name gets at most capacity - 1 bytes.
bool ReadDescriptionName(const char* bytes, size_t length, char* name, size_t capacity, size_t& nameLength);
