// A private copy of a main.db and its -wal in a new folder under the temporary folder. SQLite
// reads a WAL database through a -shm file beside it, which it creates or changes: reading the
// copy leaves the client's folder untouched, and still sees what the -wal holds.
//     PrivateDatabaseCopy copy;
//     if (MakePrivateDatabaseCopy(path, copy)) read copy.databasePath; ... RemovePrivateDatabaseCopy(copy);
#pragma once

#include "logs/ProfileLocator.h"

struct PrivateDatabaseCopy {
    wchar_t folder[kMaxPath] = {};
    wchar_t databasePath[kMaxPath] = {};
};

// Whether a -wal lies beside the database, or the database's header says it is in WAL mode
// (SQLite would then create the -wal and -shm beside it).
bool NeedsPrivateCopy(const wchar_t* databasePath);
// Copies the database and its -wal (when there is one). False, with nothing left behind, when
// the copy cannot be made.
bool MakePrivateDatabaseCopy(const wchar_t* databasePath, PrivateDatabaseCopy& copy);
// Deletes the copy with whatever SQLite made beside it, and its folder.
void RemovePrivateDatabaseCopy(PrivateDatabaseCopy& copy);
