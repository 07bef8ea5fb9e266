#include "export/ConversationFileName.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cwchar>

#include "common/BoundedText.h"
#include "common/GrowArray.h"
#include "common/SurrogatePairs.h"

namespace {

constexpr int kNumberStep = 256;

bool IsForbiddenInFileName(wchar_t c) {
    return c < 0x20 || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'/' || c == L'\\' ||
           c == L'|' || c == L'?' || c == L'*';
}

// The names Windows opens as devices in every folder, with or without an extension. The
// superscript digits count as digits there.
const wchar_t* const kDeviceNames[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};

bool IsDeviceDigit(wchar_t c) {
    return (c >= L'1' && c <= L'9') || c == 0x00B9 || c == 0x00B2 || c == 0x00B3;
}

bool EqualIgnoringCase(const wchar_t* a, int aLength, const wchar_t* b) {
    return CompareStringOrdinal(a, aLength, b, -1, TRUE) == CSTR_EQUAL;
}

// The part before the first dot, blanks at its end ignored, as the system reads a device name.
bool IsDeviceName(const wchar_t* name) {
    int stem = 0;
    while (name[stem] && name[stem] != L'.')
        stem++;
    while (stem > 0 && name[stem - 1] == L' ')
        stem--;
    for (const wchar_t* device : kDeviceNames) {
        if (EqualIgnoringCase(name, stem, device))
            return true;
    }
    // "COM1.txt" has the stem "COM1" and matches; "COM10" has a stem of five characters and is an
    // ordinary name.
    return stem == 4 && IsDeviceDigit(name[3]) &&
           (EqualIgnoringCase(name, 3, L"COM") || EqualIgnoringCase(name, 3, L"LPT"));
}

uint32_t HashText(const wchar_t* text) {
    uint32_t hash = 2166136261u;
    for (; *text; ++text)
        hash = (hash ^ static_cast<uint32_t>(*text)) * 16777619u;
    return hash;
}

// The slot that holds upper, or the free slot where it belongs.
int FindSlot(const FileNameSet& names, const wchar_t* upper) {
    // The mask works only because slotCount is a power of two. The probe ends at a free slot, so
    // the table must exist and never be full; Reserve sees to both.
    int mask = names.slotCount - 1;
    int slot = static_cast<int>(HashText(upper) & static_cast<uint32_t>(mask));
    while (names.slots[slot] != 0) {
        if (std::wcscmp(names.upperNames.Get(names.slots[slot] - 1), upper) == 0)
            return slot;
        slot = (slot + 1) & mask;
    }
    return slot;
}

bool GrowSlots(FileNameSet& names) {
    int count = names.slotCount ? names.slotCount * 2 : 1024;
    int* slots = static_cast<int*>(std::calloc(static_cast<size_t>(count), sizeof(int)));
    if (!slots)
        return false;
    // The old table goes only once the new one exists, so running out of memory leaves the set
    // usable. The new one must be in place before the loop, since FindSlot probes names.slots.
    std::free(names.slots);
    names.slots = slots;
    names.slotCount = count;
    for (int i = 0; i < names.upperNames.count; i++)
        names.slots[FindSlot(names, names.upperNames.Get(i))] = i + 1;
    return true;
}

// -1: taken (by the name at index); 0: out of memory; 1: reserved now as index.
int Reserve(FileNameSet& names, const wchar_t* name, int& index) {
    wchar_t upper[kConversationFileSize];
    CopyText(upper, name);
    // The file system folds case by one table for every user, not by the user's language: the
    // invariant mapping keeps "i" and "I" one name under a Turkish locale too.
    int length = static_cast<int>(std::wcslen(upper));
    if (length > 0 && LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, name, length, upper, length) != length)
        CharUpperBuffW(upper, static_cast<DWORD>(length));
    if ((names.upperNames.count + 1) * 2 > names.slotCount && !GrowSlots(names))
        return 0;
    int slot = FindSlot(names, upper);
    if (names.slots[slot] != 0) {
        index = names.slots[slot] - 1;
        return -1;
    }
    index = names.upperNames.Append(upper);
    if (index < 0 || !GrowArray(names.numberCapacity, index, names.nextNumbers, kNumberStep))
        return 0;
    names.nextNumbers[index] = 2;
    names.slots[slot] = index + 1;
    return 1;
}

// UTF-8 bytes of one character, a surrogate pair counting as one.
int Utf8Bytes(wchar_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : IsHighSurrogate(c) ? 4 : IsLowSurrogate(c) ? 0 : 3;
}

// The longest start of text that keeps within units UTF-16 units and bytes UTF-8 bytes, never
// ending inside a surrogate pair.
int FittingLength(const wchar_t* text, int units, int bytes) {
    int length = 0;
    int used = 0;
    while (text[length] && length < units) {
        used += Utf8Bytes(text[length]);
        if (used > bytes)
            break;
        length++;
    }
    if (CutSplitsPair(text, length))
        length--;
    return length;
}

} // namespace

void MakeConversationBaseName(const wchar_t* displayName, const wchar_t* id, int limit,
                              wchar_t (&base)[kConversationFileBaseSize]) {
    if (!displayName)
        displayName = L"";
    if (!id)
        id = L"";
    if (!displayName[0] || std::wcscmp(displayName, id) == 0)
        CopyText(base, id);
    else if (!id[0])
        CopyText(base, displayName);
    else
        FormatText(base, L"%s (%s)", displayName, id);

    if (limit < 1 || limit > kConversationNameLimit)
        limit = kConversationNameLimit;
    // The byte bound is for the Linux file systems under Wine, which cut a longer name
    // silently, extension and all (two long names then open one file).
    int length = FittingLength(base, limit, kConversationNameBytes);
    base[length] = L'\0';
    for (int i = 0; i < length; i++) {
        if (IsForbiddenInFileName(base[i]))
            base[i] = L'_';
    }
    // The system drops them from the end of a name, so two different names would open one file.
    while (length > 0 && (base[length - 1] == L'.' || base[length - 1] == L' '))
        base[--length] = L'\0';
    if (length == 0) {
        CopyText(base, L"_");
    } else if (IsDeviceName(base)) {
        wchar_t plain[kConversationFileBaseSize];
        CopyText(plain, base);
        FormatText(base, L"_%s", plain);
    }
}

bool ReserveFileName(FileNameSet& names, const wchar_t* name) {
    int index = -1;
    return Reserve(names, name, index) == 1;
}

bool ClaimFileName(FileNameSet& names, const wchar_t* base, const wchar_t* extension,
                   wchar_t (&name)[kConversationFileSize]) {
    FormatText(name, L"%s%s", base, extension);
    int first = -1;
    int reserved = Reserve(names, name, first);
    if (reserved >= 0)
        return reserved == 1;
    // The plain name remembers the next number to try, so that many conversations of one name
    // do not each count up from 2 again.
    for (int number = names.nextNumbers[first]; number <= kLastFileNumber; number++) {
        FormatText(name, L"%s (%d)%s", base, number, extension);
        int index = -1;
        reserved = Reserve(names, name, index);
        if (reserved >= 0) {
            names.nextNumbers[first] = number + 1;
            return reserved == 1;
        }
    }
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
}

void FreeFileNames(FileNameSet& names) {
    names.upperNames.Clear();
    std::free(names.nextNumbers);
    names.nextNumbers = nullptr;
    names.numberCapacity = 0;
    std::free(names.slots);
    names.slots = nullptr;
    names.slotCount = 0;
}
