// An export file written through a large block buffer: one system write per block instead of one
// per cell keeps long exports fast. The bytes that reach the file are exactly those appended, in
// order; a failed block write makes the append that triggered it (and every later one) fail.
#pragma once

#include <windows.h>

#include <cstring>

constexpr int kOutputBlockSize = 1 << 20; // bytes

struct OutputFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    char* block = nullptr;
    int used = 0;
    bool failed = false;
    DWORD error = 0; // the system's code for the failed block write
    bool borrowedBlock = false; // block belongs to the caller (LendOutputBlock): not freed here
};

// Gives a file just created a block of kOutputBlockSize bytes that outlives it: an export of
// thousands of small files then allocates one block, not one for each.
inline void LendOutputBlock(OutputFile& file, char* block) {
    if (block && !file.block) {
        file.block = block;
        file.borrowedBlock = true;
    }
}

// Creates the file anew (write access, others may read). False with the system's last error set.
bool CreateOutputFile(OutputFile& file, const wchar_t* path);
// Appends bytes; false once any block write has failed.
bool AppendOutputBytes(OutputFile& file, const void* bytes, int count);
// The same, with the common append (one that leaves room in the block) copied without a call:
// an export makes one for every cell and separator of millions of rows.
inline bool WriteOutputBytes(OutputFile& file, const void* bytes, int count) {
    if (file.block && !file.failed && count >= 0 && count < kOutputBlockSize - file.used) {
        std::memcpy(file.block + file.used, bytes, static_cast<size_t>(count));
        file.used += count;
        return true;
    }
    return AppendOutputBytes(file, bytes, count);
}
// Writes what is buffered; false when that write fails.
bool FlushOutputFile(OutputFile& file);
// Flushes, closes the handle and frees the block. False when the last flush failed.
bool CloseOutputFile(OutputFile& file);
