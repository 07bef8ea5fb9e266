#include "logs/ReadOnlyWalVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace {

constexpr char kVfsName[] = "chronoquaint-readonly";
// The system's file layer that takes paths longer than 259 characters.
constexpr char kBaseVfsName[] = "win32-longpath";
constexpr size_t kRecordAlignment = 8;

// The main database: the system's file with a wal-index in memory. The system's record follows
// this one in the same allocation.
struct MainDbFile {
    sqlite3_file base;
    sqlite3_file* real;
    void** regions;
    int regionCount;
};

sqlite3_vfs* baseVfs = nullptr;

size_t MainDbRecordSize() {
    return (sizeof(MainDbFile) + kRecordAlignment - 1) & ~(kRecordAlignment - 1);
}

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<MainDbFile*>(file)->real;
}

void FreeRegions(MainDbFile* file) {
    for (int i = 0; i < file->regionCount; i++)
        sqlite3_free(file->regions[i]);
    sqlite3_free(file->regions);
    file->regions = nullptr;
    file->regionCount = 0;
}

int MainClose(sqlite3_file* file) {
    auto* main = reinterpret_cast<MainDbFile*>(file);
    FreeRegions(main);
    return main->real->pMethods->xClose(main->real);
}
int MainRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
// Both files are read only: writes and truncation are refused, and there is nothing to sync.
int RefuseWrite(sqlite3_file*, const void*, int, sqlite3_int64) {
    return SQLITE_READONLY;
}
int RefuseTruncate(sqlite3_file*, sqlite3_int64) {
    return SQLITE_READONLY;
}
int NothingToSync(sqlite3_file*, int) {
    return SQLITE_OK;
}
int MainFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
// The database's own locks stay the system's: they keep the client from rewriting pages while
// they are read, and change nothing in the file.
int MainLock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int MainUnlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int MainCheckReservedLock(sqlite3_file* file, int* reserved) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), reserved);
}
int MainFileControl(sqlite3_file* file, int op, void* argument) {
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}
int MainSectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int MainDeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

// The wal-index in memory: zeroed regions as if a new -shm had been made, so SQLite rebuilds
// the index from the -wal. Only this connection ever sees it, so every lock is granted.
int MainShmMap(sqlite3_file* file, int region, int regionSize, int, void volatile** out) {
    auto* main = reinterpret_cast<MainDbFile*>(file);
    *out = nullptr;
    if (region < 0 || regionSize <= 0)
        return SQLITE_IOERR_SHMMAP;
    if (region >= main->regionCount) {
        auto* grown = static_cast<void**>(
            sqlite3_realloc64(main->regions, static_cast<sqlite3_uint64>(region + 1) * sizeof(void*)));
        if (!grown)
            return SQLITE_NOMEM;
        for (int i = main->regionCount; i <= region; i++)
            grown[i] = nullptr;
        main->regions = grown;
        main->regionCount = region + 1;
    }
    if (!main->regions[region]) {
        void* memory = sqlite3_malloc(regionSize);
        if (!memory)
            return SQLITE_NOMEM;
        memset(memory, 0, static_cast<size_t>(regionSize));
        main->regions[region] = memory;
    }
    *out = main->regions[region];
    return SQLITE_OK;
}
int MainShmLock(sqlite3_file*, int, int, int) {
    return SQLITE_OK;
}
void MainShmBarrier(sqlite3_file*) {}
int MainShmUnmap(sqlite3_file* file, int) {
    FreeRegions(reinterpret_cast<MainDbFile*>(file));
    return SQLITE_OK;
}
int MainFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    *out = nullptr;
    sqlite3_file* real = Real(file);
    return real->pMethods->iVersion >= 3 ? real->pMethods->xFetch(real, offset, amount, out) : SQLITE_OK;
}
int MainUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    sqlite3_file* real = Real(file);
    return real->pMethods->iVersion >= 3 ? real->pMethods->xUnfetch(real, offset, pointer) : SQLITE_OK;
}

const sqlite3_io_methods kMainDbMethods = {
    3,
    MainClose,
    MainRead,
    RefuseWrite,
    RefuseTruncate,
    NothingToSync,
    MainFileSize,
    MainLock,
    MainUnlock,
    MainCheckReservedLock,
    MainFileControl,
    MainSectorSize,
    MainDeviceCharacteristics,
    MainShmMap,
    MainShmLock,
    MainShmBarrier,
    MainShmUnmap,
    MainFetch,
    MainUnfetch,
};

// The -wal of a database in WAL mode that has none: empty, and nothing is created for it.
int EmptyClose(sqlite3_file*) {
    return SQLITE_OK;
}
int EmptyRead(sqlite3_file*, void* buffer, int amount, sqlite3_int64) {
    memset(buffer, 0, static_cast<size_t>(amount));
    return SQLITE_IOERR_SHORT_READ;
}
int EmptyFileSize(sqlite3_file*, sqlite3_int64* size) {
    *size = 0;
    return SQLITE_OK;
}
int EmptyLock(sqlite3_file*, int) {
    return SQLITE_OK;
}
int EmptyCheckReservedLock(sqlite3_file*, int* reserved) {
    *reserved = 0;
    return SQLITE_OK;
}
int EmptyFileControl(sqlite3_file*, int, void*) {
    return SQLITE_NOTFOUND;
}
int EmptySectorSize(sqlite3_file*) {
    return 512;
}
int EmptyDeviceCharacteristics(sqlite3_file*) {
    return 0;
}

const sqlite3_io_methods kEmptyWalMethods = {
    1,
    EmptyClose,
    EmptyRead,
    RefuseWrite,
    RefuseTruncate,
    NothingToSync,
    EmptyFileSize,
    EmptyLock,
    EmptyLock,
    EmptyCheckReservedLock,
    EmptyFileControl,
    EmptySectorSize,
    EmptyDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    file->pMethods = nullptr;
    if (flags & SQLITE_OPEN_WAL) {
        int exists = 0;
        int rc = baseVfs->xAccess(baseVfs, name, SQLITE_ACCESS_EXISTS, &exists);
        if (rc != SQLITE_OK)
            return rc;
        if (outFlags)
            *outFlags = SQLITE_OPEN_READONLY;
        if (!exists) {
            file->pMethods = &kEmptyWalMethods;
            return SQLITE_OK;
        }
        // SQLite asks for the -wal writable and created when missing; reading needs neither.
        flags &=
            ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE);
        return baseVfs->xOpen(baseVfs, name, file, flags | SQLITE_OPEN_READONLY, outFlags);
    }
    if (!(flags & SQLITE_OPEN_MAIN_DB))
        return baseVfs->xOpen(baseVfs, name, file, flags, outFlags);
    auto* main = reinterpret_cast<MainDbFile*>(file);
    main->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + MainDbRecordSize());
    main->regions = nullptr;
    main->regionCount = 0;
    int rc = baseVfs->xOpen(baseVfs, name, main->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite closes nothing after a failed open: the system's layer has released its file.
        if (main->real->pMethods)
            main->real->pMethods->xClose(main->real);
        return rc;
    }
    file->pMethods = &kMainDbMethods;
    return SQLITE_OK;
}

// Nothing beside a history database is ever deleted: the files belong to the client.
int Delete(sqlite3_vfs*, const char*, int) {
    return SQLITE_IOERR_DELETE;
}

} // namespace

const char* ReadOnlyWalVfsName() {
    // One registration serves every load of the run: SQLite keeps the record it is given.
    static sqlite3_vfs vfs;
    static bool registered = false;
    if (registered)
        return kVfsName;
    baseVfs = sqlite3_vfs_find(kBaseVfsName);
    if (!baseVfs)
        baseVfs = sqlite3_vfs_find(nullptr);
    if (!baseVfs)
        return nullptr;
    vfs = *baseVfs;
    vfs.pNext = nullptr;
    vfs.zName = kVfsName;
    vfs.szOsFile = static_cast<int>(MainDbRecordSize()) + baseVfs->szOsFile;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK)
        return nullptr;
    registered = true;
    return kVfsName;
}
