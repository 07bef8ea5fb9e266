// Joins a folder and a name into a fixed path buffer: the folder, one backslash when it does not
// already end with one, then the name. An empty folder gives the name alone (relative to the
// current directory). A result that would not fit is never cut: the buffer gets the empty text.
#pragma once

#include <cstddef>

// Returns false (and an empty result) when the joined path needs more than capacity - 1 units.
bool JoinPath(wchar_t* result, int capacity, const wchar_t* folder, const wchar_t* name);

template <size_t N> bool JoinPath(wchar_t (&result)[N], const wchar_t* folder, const wchar_t* name) {
    return JoinPath(result, static_cast<int>(N), folder, name);
}
