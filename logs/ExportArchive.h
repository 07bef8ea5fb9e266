// Reading the client's data export from any file that can be read at a 64-bit offset: a tar
// whose members named messages.json are read in turn, or a messages.json itself. Free of Windows
// headers: the reader of real files (ExportArchiveReader) and the fuzz target both use it.
#pragma once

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
bool ParseExportMessages(ArchiveFile& file, uint64_t offset, uint64_t length, LogSink& sink,
                         int32_t mediaStore = -1);

enum ExportFileForm {
    TarOrMessages, // a tar when its first block is a tar header, else a messages.json
    TarOnly,
    MessagesOnly,
};

// Where the media of one export go in the media index (logs/MediaIndex.h): its store, and the
// source number of the file read (a tar's members are read from it by offset).
struct ExportMediaTarget {
    int32_t store;
    int32_t source;
};

// False when the file could not be read whole: a damaged messages.json, a damaged tar or an
// object's description that is no JSON. A tar without messages.json, and for TarOnly a file
// that is no tar, hold no history: true. With media, the tar's media/ members are indexed and
// file rows carry their object's number.
bool ReadExportFile(ArchiveFile& file, ExportFileForm form, LogSink& sink,
                    const ExportMediaTarget* media = nullptr);
