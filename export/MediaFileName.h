// The name an archive's object is written under: the file name the message gives (or, without
// one, the object's own extension) made into a single valid Windows file name that every volume
// takes, 255 bytes of UTF-8 at most (the limit of the file systems under Wine; Windows counts 255
// UTF-16 units, which such a name never exceeds), never a path.
//     MakeMediaBaseName(row name, L".jpg", limit, base, extension);
//     ClaimFileName(names, base, extension, name);   // unique within its folder
#pragma once

#include "export/ConversationFileName.h"

constexpr int kMediaExtensionSize = 16; // ".jpeg" and its like, terminator included
constexpr int kMaxFileNameBytes = 255;

// Splits name into a base and an extension: separators, ':' and every other character a file name
// cannot hold become '_', trailing dots and blanks go, a device name gets '_' in front, and the
// base is cut (at most limit characters, 1 .. kConversationNameLimit) so that the base, a repeat's
// " (1234567)" and the extension fit in kMaxFileNameBytes bytes of UTF-8. The extension is the
// name's own when it has a short one, else fallbackExtension (".jpg", may be null or empty).
void MakeMediaBaseName(const wchar_t* name, const wchar_t* fallbackExtension, int limit,
                       wchar_t (&base)[kConversationFileBaseSize], wchar_t (&extension)[kMediaExtensionSize]);

// How many of the first length units of text take at most maxBytes bytes in UTF-8, never ending
// between the halves of a surrogate pair (a lone half counts as the three bytes of U+FFFD).
int UnitsWithinUtf8Bytes(const wchar_t* text, int length, int maxBytes);
