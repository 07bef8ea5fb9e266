// Reads the client's data export from disk: a messages.json, or a .tar holding one or more, as
// a third history source beside main.db and the .dbb files. Files are only read, shared with
// any other reader or writer; one that another process holds, or that is damaged (what came
// before the damage is still delivered), is counted as a source that could not be read.
#pragma once

#include "logs/LogItem.h"

// Each call is one load of the media index (logs/ArchiveMedia.h): it starts empty, and a message
// that several files of the load hold is delivered once.
// Reads one export file: a tar when it starts with a tar header, else a messages.json.
void ReadExportArchive(LogSink& sink, const wchar_t* path);

// When the logs folder names a file rather than a folder, reads that file and returns true.
// Otherwise reads the folder's messages.json and every *.tar in it that holds a messages.json
// member, and returns false.
bool ReadExportArchives(LogSink& sink, const wchar_t* folder);
