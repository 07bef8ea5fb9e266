#include "export/ExactNameFolder.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "common/BoundedText.h"
#include "export/FileIndex.h"

namespace {

constexpr wchar_t kUnixPrefix[] = L"\\\\?\\unix";

bool FolderIndex(const wchar_t* path, uint64_t& index) {
    HANDLE folder = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    bool ok = QueryFileIndex(folder, index);
    CloseHandle(folder);
    return ok;
}

// The Unix path of a full Windows path as UTF-16, from Wine's own export; false without Wine.
bool UnixPathOf(const wchar_t* full, wchar_t* unix, int capacity) {
    using UnixFileName = char*(__cdecl*)(const wchar_t*);
    static UnixFileName unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixFileName)
        return false;
    char* bytes = unixFileName(full);
    if (!bytes)
        return false;
    int units = bytes[0] == '/' ? MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, -1, unix, capacity) : 0;
    HeapFree(GetProcessHeap(), 0, bytes);
    return units > 0;
}

} // namespace

bool MakeExactNameFolder(const wchar_t* folder, wchar_t (&exact)[kExactFolderSize]) {
    exact[0] = L'\0';
    wchar_t full[kMaxPath];
    DWORD length = folder && folder[0] ? GetFullPathNameW(folder, kMaxPath, full, nullptr) : 0;
    if (length == 0 || length >= static_cast<DWORD>(kMaxPath))
        return false;
    constexpr int kPrefixLength = static_cast<int>(sizeof(kUnixPrefix) / sizeof(wchar_t)) - 1;
    if (!UnixPathOf(full, exact + kPrefixLength, kExactFolderSize - kPrefixLength)) {
        exact[0] = L'\0';
        return false;
    }
    for (int i = 0; i < kPrefixLength; i++)
        exact[i] = kUnixPrefix[i];
    for (wchar_t* at = exact + kPrefixLength; *at; at++) {
        if (*at == L'/')
            *at = L'\\';
    }
    // Both forms must lead to the one folder, or names would be checked in one and written in
    // another.
    uint64_t windowsIndex = 0;
    uint64_t exactIndex = 0;
    if (!FolderIndex(full, windowsIndex) || !FolderIndex(exact, exactIndex) || windowsIndex != exactIndex) {
        exact[0] = L'\0';
        return false;
    }
    return true;
}
