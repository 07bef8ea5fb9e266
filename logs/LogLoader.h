// Reads one logs folder into a sink: its main.db when there is one, else its callmember, chatmsg
// and transfer .dbb files.
#pragma once

#include "logs/LogItem.h"

// True for the name of a record file the loader reads (callmember, chatmsg or transfer, in any
// letter case), with its kind.
bool KindOfDbbFile(const wchar_t* name, SourceKind& kind);
// Resets sink.lockedFileCount, then reads the folder (an empty folder means the current directory).
// A folder that does not exist, and every source that cannot be read, is counted there.
void LoadFolder(LogSink& sink, const wchar_t* folder);
