// The count of the sources a load could not read, and their names for whoever asked for them.
#include "common/StringList.h"
#include "logs/LogItem.h"

void CountUnreadableSource(LogSink& sink, const wchar_t* path) {
    ++sink.lockedFileCount;
    if (sink.unreadableSources && path)
        sink.unreadableSources->Append(path);
}
