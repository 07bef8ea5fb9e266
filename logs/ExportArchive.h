// Reading the client's data export from any file that can be read at a 64-bit offset: a tar
// whose members named messages.json are read in turn, or a messages.json itself. Free of Windows
// headers: the reader of real files (ExportArchiveReader) and the fuzz target both use it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "logs/LogItem.h"

class ArchiveFile {
  public:
    virtual ~ArchiveFile() = default;
    // Reads up to size bytes at offset; fewer only at the end of the file or on a failure.
    virtual uint32_t ReadAt(uint64_t offset, void* buffer, uint32_t size) = 0;
};

// Streams the messages.json that starts at offset and is at most length bytes long (a length
// past the file's end reads to the end) and delivers its entries. Damage ends the reading; what
// was read before it is delivered, and the result is false. True when the document was read to
// its end.
// File rows that name an object are registered in the media index under mediaStore (none: -1).
// With wait, file rows that need the store's members for their names are delivered at the end,
// after wait(waitContext) returns (the members are filed by another thread meanwhile).
bool ParseExportMessages(ArchiveFile& file, uint64_t offset, uint64_t length, LogSink& sink,
                         int32_t mediaStore = -1, void (*wait)(void*) = nullptr, void* waitContext = nullptr);

enum ExportFileForm {
    TarOrMessages, // a tar when its first block is a tar header, else a messages.json
    TarOnly,
    MessagesOnly,
};

// The rest of a tar's walk from a header on: the messages.json members found there (for
// ReadExportFile to read) and how the walk ended. The media members are filed as they come.
struct TarWalkState {
    struct Member {
        uint64_t offset;
        uint64_t size;
    };
    Member* members = nullptr;
    size_t count = 0;
    size_t capacity = 0;
    int walk = 0; // a TarWalk
    TarWalkState() = default;
    TarWalkState(const TarWalkState&) = delete;
    TarWalkState& operator=(const TarWalkState&) = delete;
    ~TarWalkState();
};

// Runs WalkTarRest over a file of its own on another thread, while the first messages.json is
// read; Start gives false when it cannot (the walk is then made in turn). Wait may be called
// more than once.
class MediaWalker {
  public:
    virtual ~MediaWalker() = default;
    virtual bool Start(uint64_t offset, TarWalkState& state) = 0;
    virtual void Wait() = 0;
};

// Where the media of one export go in the media index (logs/MediaIndex.h): its store, and the
// source number of the file read (a tar's members are read from it by offset).
struct ExportMediaTarget {
    int32_t store;
    int32_t source;
    MediaWalker* walker = nullptr;
};

// Walks a tar's headers from offset to its end, filing the media members into the index.
void WalkTarRest(ArchiveFile& file, const ExportMediaTarget& media, uint64_t offset, TarWalkState& state);

// False when the file could not be read whole: a damaged messages.json, a damaged tar or an
// object's description that is no JSON. A tar without messages.json, and for TarOnly a file
// that is no tar, hold no history: true. With media, the tar's media/ members are indexed and
// file rows carry their object's number.
bool ReadExportFile(ArchiveFile& file, ExportFileForm form, LogSink& sink,
                    const ExportMediaTarget* media = nullptr);
