// Paths of the history files in a form the system opens whatever their length. Without the
// "\\?\" form the file functions stop at 259 characters, and a logs folder deep in a user's tree
// (or a long .dbb name in it) passes that.
//     wchar_t open[kLongPathSize];
//     if (MakeLongPath(open, path)) CreateFileW(open, ...);
// The path as the user gave it stays the name shown in warnings.
#pragma once

#include <windows.h>

#include <cstddef>

// The system's longest path, 32,767 units in the "\\?\" form, and the terminator.
constexpr int kLongPathSize = 32768;

// A path whose full form fits the classic limit is copied as it is; a longer one becomes "\\?\"
// and its full path ("\\?\UNC\server\share\..." for a share). A path already in that form, or a
// device path ("\\.\"), stays as it is. False (and the empty text) when it does not fit.
bool MakeLongPath(wchar_t* out, int capacity, const wchar_t* path);

template <size_t N> bool MakeLongPath(wchar_t (&out)[N], const wchar_t* path) {
    return MakeLongPath(out, static_cast<int>(N), path);
}

// GetFileAttributesW through the long form; INVALID_FILE_ATTRIBUTES when it cannot be had.
DWORD LongPathAttributes(const wchar_t* path);
