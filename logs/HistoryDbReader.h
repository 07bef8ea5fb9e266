// Reads the client's SQLite history database main.db: one log item per call participant, file
// transfer and chat message, delivered to a sink. The database is only ever read.
#pragma once

#include "logs/LogItem.h"

// path: the full path of the main.db file. Failures (no file, not a database, a missing table,
// a lock held by the client) silently give fewer items.
void ReadDatabase(LogSink& sink, const wchar_t* path);
