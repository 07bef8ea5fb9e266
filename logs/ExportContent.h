// The small texts inside a data-export message: identities with their numeric prefix, arrival
// times, the call part list and the file descriptions of file messages. Pure functions over
// zero-terminated UTF-8, free of Windows headers so that the archive reader builds on the host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "logs/LogItem.h"
#include "logs/MediaMember.h"

// The identity after its numeric prefix ("8:live:.cid.1" gives "live:.cid.1"); a text without
// one is returned as it is.
const char* SkipIdentityPrefix(const char* identity);
// Whether two identities name the same account once their prefixes are gone (ASCII letters
// compared without regard to case, as account names are).
bool SameIdentity(const char* a, const char* b);
// A conversation with one other party: its id names a person, a contact or a bot ("8:", "2:",
// "28:"). Group chats ("19:"), the call-log conversation ("48:") and anything unknown are not.
bool IsOneToOneConversation(const char* conversationId);

// An ISO 8601 time "2024-01-01T09:00:00.123Z": seconds optional, a fraction of any length
// (kept to 100 ns), "Z", "+hh:mm", "-hh:mm" or nothing (UTC). Anything else, or a time before
// 1601, gives false and the zero time.
bool ParseArrivalTime(const char* text, FILETIME& time);

enum CallPhase : int32_t { UnknownPhase = 0, CallStarted = 1, CallMissed = 2, CallEnded = 3 };

constexpr size_t kCallIdCapacity = 128; // longer call ids are cut: they only group the messages

struct CallParts {
    int32_t phase;                // from the part list's type
    char callId[kCallIdCapacity]; // empty when the list has none
    uint32_t duration;            // the largest part duration in whole seconds, rounded down
};

// Reads <partlist type="…" callId="…"><part …><duration>84.82</duration></part>…</partlist>.
void ParseCallParts(const char* content, CallParts& parts);

constexpr size_t kFileNameCapacity = 1024; // a file name longer than this is cut

struct ExportFile {
    bool hasName;
    char name[kFileNameCapacity]; // character references decoded
    int32_t size;
    const char* docId; // the stored object's id, pointing into the content; null when none
    size_t docIdLength;
    MediaKind kind; // from the object's type ("Picture.1", "Video.1/…", "Audio.1/…")
};

// Calls found once per file the content describes and returns how many there were:
// <URIObject …><OriginalName v="…"/><FileSize v="…"/></URIObject> (or a photo's
// <meta originalName="…"/>) describes one; <files><file size="…">name</file>…</files> one per
// file element. A content that describes none still gives one file without a name.
using ExportFileFound = void (*)(const ExportFile& file, void* context);
// The doc id of an object link: the part after "/objects/" up to the next "/", "?" or end of the
// link, or the value of "?pic=" / "?file=" / "&pic=" / "&file=". False when the link has none.
bool ObjectIdOfLink(const char* link, size_t length, const char*& docId, size_t& docIdLength);
int ForEachExportFile(const char* content, ExportFileFound found, void* context);

// The markup helpers the message readers share: the start of the tag <name …> at or after text
// (null when none), the end of a tag (its '>' outside quotes, or the end of a cut text), an
// attribute's value with character references decoded (cut to capacity - 1 bytes), and an
// attribute's raw value in place.
const char* FindContentTag(const char* text, const char* name);
const char* ContentTagEnd(const char* tag);
bool GetContentAttribute(const char* tag, const char* name, char* out, size_t capacity);
bool GetContentAttributeSpan(const char* tag, const char* name, const char*& value, size_t& length);
