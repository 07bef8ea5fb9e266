// Reads one of the client's .dbb record files (callmember*, chatmsg*, transfer*) and delivers
// the records its kind keeps to a sink. The file is shared with the running client, which may go
// on writing it; a file that another process holds exclusively is counted in lockedFileCount.
#pragma once

#include "logs/LogItem.h"

void ReadDbbFile(LogSink& sink, SourceKind kind, const wchar_t* path);
