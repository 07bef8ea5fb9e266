// The small texts inside a data-export message: identities with their numeric prefix, arrival
// times, the call part list and the file descriptions of file messages. Pure functions over
// zero-terminated UTF-8, free of Windows headers so that the archive reader builds on the host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "logs/LogItem.h"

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
};

// Calls found once per file the content describes and returns how many there were:
// <URIObject …><OriginalName v="…"/><FileSize v="…"/></URIObject> (or a photo's
// <meta originalName="…"/>) describes one; <files><file size="…">name</file>…</files> one per
// file element. A content that describes none still gives one file without a name.
using ExportFileFound = void (*)(const ExportFile& file, void* context);
int ForEachExportFile(const char* content, ExportFileFound found, void* context);
