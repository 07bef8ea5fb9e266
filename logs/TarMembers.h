// The headers of a plain tar, read directly: each member's name, kind and size, so that a
// member named messages.json can be read in place, at any depth, without extracting anything.
#pragma once

#include <cstddef>
#include <cstdint>

class ArchiveFile;

constexpr size_t kTarBlockSize = 512;
constexpr size_t kTarNameCapacity = 1024; // GNU and pax headers carry names longer than 100 bytes

enum TarBlockKind { TarMemberBlock, TarEndBlock, TarDamagedBlock };

struct TarHeader {
    char name[kTarNameCapacity]; // prefix and name joined by "/"
    char type;                   // '0' or 0 a file, 'L' a GNU long name, 'x' pax attributes, ...
    uint64_t size;               // bytes of data after the header
};

// One 512-byte block: a member's header (its checksum matches), the zero block that ends the
// archive, or anything else.
TarBlockKind ReadTarHeader(const uint8_t* block, TarHeader& header);
// The name's last part is messages.json (letters in any case).
bool IsMessagesJsonName(const char* name);

enum TarWalk {
    NoTar,      // the first block is no tar header
    TarWhole,   // every header up to the end block (or the end of the file) was read
    TarDamaged, // a damaged header, a header cut by the end of the file, or a member found unreadable
};

// Walks the headers from the start of the file and calls found with the name, the data's offset
// and size of every file member (a name's last part only, after "media/" when the member is in a
// folder of that name); found returns false when it could not read the member whole. Stops at
// the end block, at a damaged header or at the end of the file.
using TarMemberFound = bool (*)(const char* name, uint64_t offset, uint64_t size, void* context);
TarWalk WalkTarMembers(ArchiveFile& file, TarMemberFound found, void* context);
