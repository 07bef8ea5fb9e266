// One field of a comma-delimited file, in the ANSI code page or in UTF-8. A field that holds a
// comma, a double quote, CR or LF in the bytes that reach the file goes in double quotes with
// its own double quotes doubled, so that a reader finds exactly the fields that were written.
#pragma once

#include "export/OutputFile.h"

// EF BB BF, by which spreadsheet programs open a comma-delimited file as UTF-8.
bool WriteUtf8ByteOrderMark(OutputFile& file);
// count units of text as UTF-8; a surrogate without its partner becomes U+FFFD.
bool WriteUtf8Text(OutputFile& file, const wchar_t* text, int count);
// The field in the ANSI code page: at most 8191 bytes (a quoted field that is cut keeps its
// closing quote and never ends inside a doubled quote or a character of the code page).
bool WriteAnsiField(OutputFile& file, const wchar_t* text);
// The field in UTF-8, every character as it is, whatever its length.
bool WriteUtf8Field(OutputFile& file, const wchar_t* text);
