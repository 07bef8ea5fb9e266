/*
 * Measures both parts before copying, so the buffer never holds a partial path.
 */
#include "logs/JoinPath.h"

#include <cwchar>

bool JoinPath(wchar_t* result, int capacity, const wchar_t* folder, const wchar_t* name) {
    if (capacity <= 0)
        return false;
    size_t folderLength = wcslen(folder);
    size_t nameLength = wcslen(name);
    bool separator = folderLength > 0 && folder[folderLength - 1] != L'\\';
    size_t total = folderLength + (separator ? 1 : 0) + nameLength;
    // "C:\a" and "main.db" need 4 + 1 + 7 = 12 units, so the capacity must be at least 13.
    if (total > static_cast<size_t>(capacity - 1)) {
        result[0] = L'\0';
        return false;
    }
    wmemmove(result, folder, folderLength);
    if (separator)
        result[folderLength++] = L'\\';
    wmemmove(result + folderLength, name, nameLength);
    result[total] = L'\0';
    return true;
}
