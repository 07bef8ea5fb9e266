/*
 * Decides whether a SQLite database has to be read from a copy, builds that copy in a fresh folder
 * and deletes it again. One heap block carries the bytes of both files in turn. A non-empty
 * copy.folder marks something to remove, and no destructor does it, so a successful copy must be
 * passed to RemovePrivateDatabaseCopy.
 */
#include "logs/PrivateDatabaseCopy.h"

#include <windows.h>

#include "common/BoundedText.h"
#include "logs/JoinPath.h"

namespace {

constexpr int kCopyBlockSize = 1 << 20;
constexpr DWORD kSqliteHeaderSize = 100;
constexpr int kWriteVersionOffset = 18; // 2 in the write and read versions: WAL mode
constexpr int kFolderAttempts = 100;

const wchar_t* const kCompanions[] = {L"-wal", L"-shm", L"-journal"};

// True only when the joined name has its full length, so a name cut at the buffer's end is not
// used.
bool WithSuffix(wchar_t (&out)[kMaxPath], const wchar_t* path, const wchar_t* suffix) {
    return FormatText(out, L"%s%s", path, suffix) == static_cast<int>(wcslen(path) + wcslen(suffix));
}

HANDLE OpenShared(const wchar_t* path) {
    // The client keeps its files open for writing: share everything.
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A 2.5 MB source takes reads of 1, 1 and 0.5 MB; the read of 0 bytes then ends the loop with ok
// still true. On failure a partial target stays for the caller to delete.
bool CopyWholeFile(const wchar_t* from, const wchar_t* to, char* block) {
    HANDLE source = OpenShared(from);
    if (source == INVALID_HANDLE_VALUE)
        return false;
    HANDLE target = CreateFileW(to, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    bool ok = target != INVALID_HANDLE_VALUE;
    while (ok) {
        DWORD got = 0;
        DWORD written = 0;
        ok = ReadFile(source, block, kCopyBlockSize, &got, nullptr) != FALSE;
        if (!ok || got == 0)
            break;
        ok = WriteFile(target, block, got, &written, nullptr) != FALSE && written == got;
    }
    if (target != INVALID_HANDLE_VALUE)
        CloseHandle(target);
    CloseHandle(source);
    return ok;
}

bool MakeFolder(PrivateDatabaseCopy& copy) {
    wchar_t temp[kMaxPath];
    DWORD length = GetTempPathW(kMaxPath, temp);
    if (length == 0 || length >= kMaxPath)
        return false;
    for (int i = 0; i < kFolderAttempts; i++) {
        wchar_t name[64];
        // Adding i varies the name between attempts even within one clock tick.
        FormatText(name, L"cq-db-%lu-%lu", GetCurrentProcessId(), GetTickCount() + static_cast<DWORD>(i));
        // CreateDirectoryW fails on an existing folder, so a folder made by someone else is not
        // taken over.
        if (JoinPath(copy.folder, temp, name) && CreateDirectoryW(copy.folder, nullptr))
            return JoinPath(copy.databasePath, copy.folder, L"main.db");
    }
    // Cleared so that the cleanup after a failure does not touch a folder that was not created
    // here.
    copy.folder[0] = L'\0';
    return false;
}

} // namespace

bool NeedsPrivateCopy(const wchar_t* databasePath) {
    wchar_t wal[kMaxPath];
    if (WithSuffix(wal, databasePath, L"-wal") && GetFileAttributesW(wal) != INVALID_FILE_ATTRIBUTES)
        return true;
    HANDLE file = OpenShared(databasePath);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    unsigned char header[kSqliteHeaderSize] = {};
    DWORD got = 0;
    // A file shorter than 100 bytes counts as not in WAL mode.
    bool walMode = ReadFile(file, header, kSqliteHeaderSize, &got, nullptr) && got == kSqliteHeaderSize &&
                   header[kWriteVersionOffset] == 2 && header[kWriteVersionOffset + 1] == 2;
    CloseHandle(file);
    return walMode;
}

bool MakePrivateDatabaseCopy(const wchar_t* databasePath, PrivateDatabaseCopy& copy) {
    // Overwrites the old paths without deleting anything: remove an earlier copy first.
    copy = PrivateDatabaseCopy();
    char* block = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, kCopyBlockSize));
    if (!block)
        return false;
    bool ok = MakeFolder(copy);
    // The -wal first: a checkpoint between the two copies then only leaves the database newer
    // than the -wal, whose frames hold the same pages.
    wchar_t wal[kMaxPath];
    wchar_t walCopy[kMaxPath];
    if (ok && WithSuffix(wal, databasePath, L"-wal") && GetFileAttributesW(wal) != INVALID_FILE_ATTRIBUTES)
        ok = WithSuffix(walCopy, copy.databasePath, L"-wal") && CopyWholeFile(wal, walCopy, block);
    if (ok)
        ok = CopyWholeFile(databasePath, copy.databasePath, block);
    HeapFree(GetProcessHeap(), 0, block);
    if (!ok)
        RemovePrivateDatabaseCopy(copy);
    return ok;
}

void RemovePrivateDatabaseCopy(PrivateDatabaseCopy& copy) {
    if (!copy.folder[0])
        return;
    // Files go first because RemoveDirectoryW takes only an empty folder; close the copy's
    // database before this.
    DeleteFileW(copy.databasePath);
    for (const wchar_t* suffix : kCompanions) {
        wchar_t companion[kMaxPath];
        if (WithSuffix(companion, copy.databasePath, suffix))
            DeleteFileW(companion);
    }
    RemoveDirectoryW(copy.folder);
    copy = PrivateDatabaseCopy();
}
