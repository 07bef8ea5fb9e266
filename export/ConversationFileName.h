// The file names of the one-file-per-conversation export: a conversation's display name and id
// made into a name that every Windows volume accepts, and the set of names already given out in
// one folder, so that two conversations never write into the same file.
//     MakeConversationBaseName(display, id, limit, base);
//     ClaimFileName(names, base, L".html", name);   // "base.html", or "base (2).html" when taken
#pragma once

#include "common/StringList.h"

constexpr int kConversationFileBaseSize = 128;  // characters of a base name, terminator included
constexpr int kConversationFileSize = 160;  // characters of a claimed name, terminator included
constexpr int kConversationNameLimit = 100; // characters a base name is cut to at most
// A file name may hold 255 UTF-16 units on Windows but only 255 UTF-8 bytes on the Linux file
// systems under Wine. A base name keeps 16 bytes free for the longest " (9999999)" and extension
// (".html"), so every claimed name fits both.
constexpr int kConversationNameBytes = 255 - 16;
constexpr int kLastFileNumber = 9999999;

// "display (id)", or the one of the two that is given when the other is empty or equal; then cut
// to at most limit characters (1 .. kConversationNameLimit) and kConversationNameBytes bytes of
// UTF-8, never between the halves of a surrogate pair, every character a file name cannot hold (control characters and < > : " / \ |
// ? *) replaced by '_', trailing dots and blanks dropped, and a reserved device name (CON, NUL,
// COM1, "con.txt", ...) prefixed with '_'. Never empty: "_" for nothing left.
void MakeConversationBaseName(const wchar_t* displayName, const wchar_t* id, int limit,
                              wchar_t (&base)[kConversationFileBaseSize]);

// The names given out in one folder, compared as the file system does (ignoring letter case).
struct FileNameSet {
    StringList upperNames;        // each claimed name in upper case
    int* nextNumbers = nullptr;   // by upperNames index: the next " (n)" to try after that name
    int numberCapacity = 0;
    int* slots = nullptr;  // open-addressed table of upperNames indexes + 1; 0 is free
    int slotCount = 0;     // a power of two, kept at least twice the names
};

// Reserves name (with its extension) outright; false when it was taken or memory ran out.
bool ReserveFileName(FileNameSet& names, const wchar_t* name);
// The first of "base" + extension, "base (2)" + extension, ... that is not yet taken, reserved
// and copied to name; false with the last error set when memory runs out or the numbers pass
// kLastFileNumber. Asking again with the same base gives the next free number.
bool ClaimFileName(FileNameSet& names, const wchar_t* base, const wchar_t* extension,
                   wchar_t (&name)[kConversationFileSize]);
void FreeFileNames(FileNameSet& names);
