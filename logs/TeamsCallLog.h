// The call a Teams call-log message holds in properties.callLog (JSON inside a string):
// {"startTime": …, "connectTime": …, "endTime": …, "callDirection": "incoming", "callState":
// "accepted", "originator": "8:…", "target": "8:…", "originatorParticipant": {"displayName": …},
// "targetParticipant": {…}}. Field names vary between exports, so unknown ones are passed over
// and every field may be missing. Free of Windows headers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "logs/LogItem.h"

constexpr size_t kCallLogTextCapacity = 256; // longer identities and names are cut

enum CallLogDirection { UnknownDirection, IncomingDirection, OutgoingDirection };

struct CallLog {
    FILETIME startTime; // zero when missing or unreadable
    FILETIME connectTime;
    FILETIME endTime;
    CallLogDirection direction;
    char state[32];
    char originator[kCallLogTextCapacity];
    char target[kCallLogTextCapacity];
    char originatorName[kCallLogTextCapacity];
    char targetName[kCallLogTextCapacity];
};

// False when the text is no whole JSON object; what was read before the damage is kept.
bool ParseCallLog(const char* json, CallLog& call);
// Whole seconds from the connect time to the end; 0 for a call never connected.
uint32_t CallLogDuration(const CallLog& call);
