/*
 * Reads the FileVersion text from a file's version resource. The resource is loaded into a
 * temporary block, ChooseTranslation picks the string table to query, and CopyTrimmed copies the
 * value out before the block is freed, since the queried pointers point into it.
 */
#include "lang/LanguageFile.h"

#include "common/BoundedText.h"

#include <cstdlib>

namespace {

constexpr int kMaxVersionLength = 254;
// The string table read when the resource names no language, or names one it does not hold.
const wchar_t kDefaultTranslation[] = L"040904E4";

void ChooseTranslation(const void* block, wchar_t (&key)[16]) {
    CopyText(key, kDefaultTranslation);
    WORD* pair = nullptr;
    UINT size = 0;
    // One language and code page pair takes two WORDs; anything shorter keeps the default key.
    // Only the first pair is considered.
    if (!VerQueryValueW(block, L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pair), &size) ||
        !pair || size < 2 * sizeof(WORD))
        return;
    wchar_t candidate[16];
    // Four hex digits each, zero-padded: 0x0409 and 0x04E4 give "040904E4".
    FormatText(candidate, L"%4.4X%4.4X", pair[0], pair[1]);
    wchar_t table[64];
    FormatText(table, L"\\StringFileInfo\\%s\\", candidate);
    void* value = nullptr;
    // The named table is taken only if it really exists in the block.
    if (VerQueryValueW(block, table, &value, &size))
        CopyText(key, candidate);
}

void CopyTrimmed(wchar_t* out, int capacity, const wchar_t* text, int length) {
    // The reported length may count the terminator; only the blank is trimmed, tabs are text.
    int real = 0;
    while (real < length && text[real])
        ++real;
    // The limit applies before trimming, so leading blanks count towards it.
    length = real < kMaxVersionLength ? real : kMaxVersionLength;
    int begin = 0;
    while (begin < length && text[begin] == L' ')
        ++begin;
    int end = length;
    while (end > begin && text[end - 1] == L' ')
        --end;
    int n = 0;
    // " 1.2 " has begin 1 and end 4, which copies "1.2"; a text of blanks alone leaves version
    // empty.
    for (int i = begin; i < end && n < capacity - 1; ++i)
        out[n++] = text[i];
    out[n] = L'\0';
}

} // namespace

bool ReadVersionInfo(const wchar_t* filePath, wchar_t* version, int capacity) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(filePath, &handle);
    if (size == 0)
        return false;
    if (capacity > 0)
        version[0] = L'\0';
    void* block = std::malloc(size);
    // From here on the result is true even when no text could be read; version is then empty.
    if (!block)
        return true;
    if (GetFileVersionInfoW(filePath, 0, size, block)) {
        wchar_t key[16];
        ChooseTranslation(block, key);
        wchar_t query[64];
        FormatText(query, L"\\StringFileInfo\\%s\\FileVersion", key);
        wchar_t* value = nullptr;
        UINT length = 0;
        if (VerQueryValueW(block, query, reinterpret_cast<void**>(&value), &length) && value && capacity > 0)
            CopyTrimmed(version, capacity, value, static_cast<int>(length));
    }
    std::free(block);
    return true;
}
