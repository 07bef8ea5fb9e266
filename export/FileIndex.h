// The file system's own number for an open file (its index on the volume), asked of the native
// call. Under Wine, GetFileInformationByHandle also asks the mount manager for the volume's label
// and serial each time, which costs about a millisecond; an export that checks thousands of files
// asks only for the number, and for the whole identity when two numbers match.
#pragma once

#include <windows.h>

#include <cstdint>

// False when the system gives no number (then ask GetFileInformationByHandle).
bool QueryFileIndex(HANDLE file, uint64_t& index);
