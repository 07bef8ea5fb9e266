// An SQLite file layer over the system's that reads a database in place without creating or
// changing anything beside it. A WAL database is normally read through a -shm file that SQLite
// creates or writes even for a read-only connection; here its wal-index lives in the program's
// own memory, rebuilt from the -wal at each open, and the -wal itself is opened read-only (a
// database in WAL mode without one reads as if its -wal were empty). Paths of any length are
// taken in their "\\?\" form.
//     sqlite3_open_v2(utf8Path, &db, SQLITE_OPEN_READONLY, ReadOnlyWalVfsName());
#pragma once

// The name of the file layer, registered on first use; null when it cannot be registered.
const char* ReadOnlyWalVfsName();
