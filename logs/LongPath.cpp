#include "logs/LongPath.h"

#include <cwchar>

#include "common/BoundedText.h"

namespace {

// The file functions take a path of at most 259 characters and its terminator.
constexpr DWORD kClassicPathLength = MAX_PATH - 1;

bool StartsWith(const wchar_t* text, const wchar_t* prefix) {
    return wcsncmp(text, prefix, wcslen(prefix)) == 0;
}

} // namespace

bool MakeLongPath(wchar_t* out, int capacity, const wchar_t* path) {
    static const wchar_t kLongPrefix[] = L"\\\\?\\";
    static const wchar_t kLongShare[] = L"\\\\?\\UNC\\";
    constexpr int kLongShareLength = 8;
    out[0] = L'\0';
    if (capacity <= 1 || !path)
        return false;
    if (StartsWith(path, kLongPrefix) || StartsWith(path, L"\\\\.\\")) {
        if (wcslen(path) >= static_cast<size_t>(capacity))
            return false;
        CopyText(out, capacity, path);
        return true;
    }
    // The full path after the prefix: the prefix turns off the system's own resolution of ".",
    // "..", "/" and the current folder, so that is done first.
    wchar_t* full = out + kLongShareLength;
    DWORD room = static_cast<DWORD>(capacity - kLongShareLength);
    if (capacity <= kLongShareLength)
        return false;
    DWORD length = path[0] ? GetFullPathNameW(path, room, full, nullptr) : 0;
    if (length == 0 || length >= room) {
        out[0] = L'\0';
        return false;
    }
    if (length <= kClassicPathLength) {
        if (wcslen(path) >= static_cast<size_t>(capacity)) {
            out[0] = L'\0';
            return false;
        }
        CopyText(out, capacity, path);
        return true;
    }
    bool share = full[0] == L'\\' && full[1] == L'\\';
    // "\\server\share" drops its two backslashes for "\\?\UNC\"; "C:\..." keeps all for "\\?\".
    const wchar_t* rest = share ? full + 2 : full;
    const wchar_t* prefix = share ? kLongShare : kLongPrefix;
    size_t prefixLength = wcslen(prefix);
    size_t restLength = wcslen(rest);
    wmemmove(out + prefixLength, rest, restLength + 1);
    wmemcpy(out, prefix, prefixLength);
    return true;
}

DWORD LongPathAttributes(const wchar_t* path) {
    wchar_t open[kLongPathSize];
    if (!MakeLongPath(open, path)) {
        // Callers tell a missing file from one that cannot be reached by the last error.
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_FILE_ATTRIBUTES;
    }
    return GetFileAttributesW(open);
}
