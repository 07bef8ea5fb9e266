// One history entry as a reader delivers it, the codes of its kind and source, and the sink that
// receives entries. Readers call ReceiveItem once per record; the item and its texts live only
// during that call. This header stays free of Windows headers so the .dbb scanner builds on the host.
#pragma once

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
// Host builds of the scanner (fuzzing) use the same two-part 100 ns count as the system's FILETIME.
struct FILETIME {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};
#endif

enum ActionType : int32_t {
    UnknownAction = 0,
    IncomingCall = 1,
    OutgoingCall = 2,
    ChatMessage = 3,
    SendFile = 4,
    ReceiveFile = 5,
};

enum SourceKind : int32_t {
    Database = 0,
    CallMemberFile = 1,
    ChatMsgFile = 2,
    TransferFile = 3,
    ExportArchive = 4, // messages.json of the client's data export, plain or inside its .tar
};

// Texts are zero-terminated UTF-8 owned by the reader (the SQLite row or the file buffer); null
// means the source gave none.
struct LogItem {
    uint32_t id;
    int32_t sourceKind;
    int32_t actionType;
    FILETIME actionTime; // UTC
    const char* userName;
    const char* displayName;
    const char* chatId;
    uint32_t duration; // seconds
    const char* fileName;
    int32_t fileSize;
    const char* chatMessage;
    uint32_t media; // a file row's object in the media index (logs/MediaIndex.h), 0 for none
};

// Every reader starts a record with all fields cleared.
void ClearLogItem(LogItem& item);

struct StringList;

class LogSink {
  public:
    virtual ~LogSink() = default;
    // Receives one item; readers ignore the result. The default keeps nothing and returns 1.
    virtual int ReceiveItem(const LogItem& item);
    // What the history names a conversation or a person: key is a chat id or a user name, name a
    // topic or display name (UTF-8, living only during the call). The default keeps nothing.
    virtual void ReceiveConversationName(const char* key, const char* name) { (void)key; (void)name; }
    // The user name of the history's owner, when the source tells it. The default keeps nothing.
    virtual void ReceiveOwner(const char* userName) { (void)userName; }

    // Reset by the loader before each load; counts the sources that could not be read: files
    // held by another process, a database that cannot be read, a logs folder that is not there.
    int32_t lockedFileCount = 0;
    // When set, the path of every source counted in lockedFileCount is appended to it (the
    // command-line export names them).
    StringList* unreadableSources = nullptr;
};

// Counts a source that could not be read in the sink (see UnreadableSource.cpp).
void CountUnreadableSource(LogSink& sink, const wchar_t* path);

// Unsigned Unix seconds to a UTC FILETIME: values of 2^31 and more are times after January 2038.
FILETIME UnixTimeToFileTime(uint32_t seconds);
// The 100 ns count of a FILETIME as one number.
inline uint64_t FileTimeValue(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
// And the other way round.
inline FILETIME FileTimeFromValue(uint64_t value) {
    FILETIME time;
    time.dwLowDateTime = static_cast<uint32_t>(value);
    time.dwHighDateTime = static_cast<uint32_t>(value >> 32);
    return time;
}

// The decimal number at the start of a text the way the client's texts are read everywhere:
// leading white space and one sign allowed, digits up to the first other character, no digits
// giving 0. Kept modulo 2^32, so "-1" reads as 4294967295 (the readers take it as unsigned or as
// a signed 32-bit value, as each field needs).
uint32_t ParseDecimal(const char* text);

// The start of a call from its call name ("1-1372107433": the Unix seconds follow a two-character
// prefix). A name of two bytes or less, or none, gives the zero time.
FILETIME CallNameTime(const char* callName);
