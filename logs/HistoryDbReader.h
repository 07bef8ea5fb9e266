// Reads the client's SQLite history database main.db: one log item per call participant, file
// transfer and chat message, delivered to a sink. The database is only ever read.
#pragma once

#include "logs/LogItem.h"

// path: the full path of the main.db file, of any length. A missing table gives fewer items, a
// missing column is read as NULL, and a Messages table without chatmsg_type gives every row as a
// chat message. A CallMembers or Transfers table without its type column gives none of its rows,
// and the database is counted with CountUnreadableSource under the name "path (CallMembers.type)".
// A database that cannot be opened or read (not a database, damaged, held by another process,
// busy for more than two seconds in all) is counted with CountUnreadableSource, the items read so
// far kept. A WAL database is read in place with its wal-index in memory, so nothing in the
// profile folder is created or changed.
void ReadDatabase(LogSink& sink, const wchar_t* path);
