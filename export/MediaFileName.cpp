#include "export/MediaFileName.h"

#include <cwchar>

#include "common/BoundedText.h"
#include "common/SurrogatePairs.h"

namespace {

// Room for the longest name a message can give (the archive reader cuts them at 1024 bytes).
constexpr int kWorkSize = 1100;
// " (1234567)": what ClaimFileName adds to a repeated name.
constexpr int kRepeatSuffixBytes = 10;

bool IsForbiddenInFileName(wchar_t c) {
    return c < 0x20 || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'/' || c == L'\\' ||
           c == L'|' || c == L'?' || c == L'*';
}

// Forbidden characters replaced and the dots and blanks the system would drop from the end gone.
int CleanName(wchar_t* text) {
    int length = static_cast<int>(std::wcslen(text));
    for (int i = 0; i < length; i++) {
        if (IsForbiddenInFileName(text[i]))
            text[i] = L'_';
    }
    while (length > 0 && (text[length - 1] == L'.' || text[length - 1] == L' '))
        text[--length] = L'\0';
    return length;
}

int Utf8Bytes(const wchar_t* text) {
    int length = static_cast<int>(std::wcslen(text));
    int bytes = 0;
    for (int i = 0; i < length; i++) {
        wchar_t c = text[i];
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (IsHighSurrogate(c) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
            bytes += 4;
            i++;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

} // namespace

int UnitsWithinUtf8Bytes(const wchar_t* text, int length, int maxBytes) {
    int bytes = 0;
    int i = 0;
    while (i < length) {
        wchar_t c = text[i];
        int units = 1;
        int size = 3;
        if (c < 0x80)
            size = 1;
        else if (c < 0x800)
            size = 2;
        else if (IsHighSurrogate(c) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
            size = 4;
            units = 2;
        }
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += units;
    }
    return i;
}

void MakeMediaBaseName(const wchar_t* name, const wchar_t* fallbackExtension, int limit,
                       wchar_t (&base)[kConversationFileBaseSize], wchar_t (&extension)[kMediaExtensionSize]) {
    wchar_t work[kWorkSize];
    CopyText(work, name ? name : L"");
    // The extension is that of the last part of a path, never a dot of a folder's name.
    int component = 0;
    for (int i = 0; work[i]; i++) {
        if (work[i] == L'\\' || work[i] == L'/' || work[i] == L':')
            component = i + 1;
    }
    int length = CleanName(work);

    extension[0] = L'\0';
    int dot = length - 1;
    while (dot > component && work[dot] != L'.')
        dot--;
    if (dot > component && length - dot > 1 && length - dot < kMediaExtensionSize) {
        CopyText(extension, work + dot);
        work[dot] = L'\0';
        length = dot;
    } else if (fallbackExtension && fallbackExtension[0] == L'.') {
        CopyText(extension, fallbackExtension);
        if (CleanName(extension) < 2)
            extension[0] = L'\0';
    }

    // The device name's '_' may come in front of the cut base.
    int budget = kMaxFileNameBytes - kRepeatSuffixBytes - Utf8Bytes(extension) - 1;
    int units = UnitsWithinUtf8Bytes(work, length, budget);
    if (limit < 1 || limit > kConversationNameLimit)
        limit = kConversationNameLimit;
    if (units < limit)
        limit = units > 0 ? units : 1;
    MakeConversationBaseName(work, L"", limit, base);
}
