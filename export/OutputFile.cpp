#include "export/OutputFile.h"

#include <cstdlib>
#include <cstring>

bool CreateOutputFile(OutputFile& file, const wchar_t* path) {
    file = OutputFile();
    file.handle = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    return file.handle != INVALID_HANDLE_VALUE;
}

static void MarkFailed(OutputFile& file, DWORD error) {
    file.failed = true;
    file.error = error ? error : ERROR_WRITE_FAULT;
}

bool FlushOutputFile(OutputFile& file) {
    if (file.failed)
        return false;
    if (file.used == 0)
        return true;
    DWORD written = 0;
    BOOL ok = WriteFile(file.handle, file.block, static_cast<DWORD>(file.used), &written, nullptr);
    if (!ok)
        MarkFailed(file, GetLastError());
    else if (written != static_cast<DWORD>(file.used))
        MarkFailed(file, ERROR_DISK_FULL); // a short write without an error: the volume is full
    file.used = 0;
    return !file.failed;
}

bool AppendOutputBytes(OutputFile& file, const void* bytes, int count) {
    if (file.failed)
        return false;
    if (!file.block) {
        file.block = static_cast<char*>(std::malloc(kOutputBlockSize));
        if (!file.block) {
            MarkFailed(file, ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
    }
    const char* from = static_cast<const char*>(bytes);
    while (count > 0) {
        int room = kOutputBlockSize - file.used;
        int take = count < room ? count : room;
        std::memcpy(file.block + file.used, from, static_cast<size_t>(take));
        file.used += take;
        from += take;
        count -= take;
        // The append that fills a block writes it, so a failed write is reported to the item
        // whose bytes were in it.
        if (file.used == kOutputBlockSize && !FlushOutputFile(file))
            return false;
    }
    return true;
}

bool CloseOutputFile(OutputFile& file) {
    bool ok = FlushOutputFile(file);
    if (file.handle != INVALID_HANDLE_VALUE)
        CloseHandle(file.handle);
    if (!file.borrowedBlock)
        std::free(file.block);
    file.borrowedBlock = false;
    file.handle = INVALID_HANDLE_VALUE;
    file.block = nullptr;
    file.used = 0;
    // Callers report the failure with the last system error: keep it the write's own.
    if (!ok)
        SetLastError(file.error);
    return ok;
}
