// The low-level writes of every export format: UTF-16LE text as held in memory, text converted
// to the ANSI code page (comma-delimited files only), the byte-order mark, and lines composed
// with a format. Each returns the write's success flag.
#pragma once

#include "common/SurrogatePairs.h"
#include "export/OutputFile.h"

#include <cwchar>

constexpr int kLineBufferSize = 8192; // characters of a composed line, terminator included
constexpr int kAnsiPieceSize = 8192;  // bytes of one converted piece, terminator included
// A piece is at most 8191 bytes once converted; the rest of a longer value is cut off.
constexpr int kMaxAnsiPieceBytes = kAnsiPieceSize - 1;

// The characters of text (2 bytes per code unit, no terminator).
inline bool WriteWideText(OutputFile& file, const wchar_t* text, int count) {
    return WriteOutputBytes(file, text, count * static_cast<int>(sizeof(wchar_t)));
}
inline bool WriteWideText(OutputFile& file, const wchar_t* text) {
    return WriteWideText(file, text, static_cast<int>(std::wcslen(text)));
}
// Converts text to the system's ANSI code page (the system's conversion with its default flags:
// characters without a mapping become the code page's default character, or its best fit) into
// bytes, at most maxBytes of them: a longer conversion is cut at a character boundary of the
// code page. Returns the number of bytes; no terminator is written.
int ConvertToAnsi(const wchar_t* text, char* bytes, int maxBytes);
// text in the system's ANSI code page, at most 8191 bytes of it (see ConvertToAnsi).
bool WriteAnsiText(OutputFile& file, const wchar_t* text);
// FF FE.
bool WriteByteOrderMark(OutputFile& file);
// Formats one line with the CRT's wide printf rules and writes it as UTF-16LE. A line longer
// than 8191 characters is cut there, or one character earlier where the cut would split a
// surrogate pair.
bool WriteFormattedLine(OutputFile& file, const wchar_t* format, ...);
// The same for a line of HTML markup: a cut line is cut further, before an entity or a tag that
// the cut would leave unfinished.
bool WriteFormattedMarkupLine(OutputFile& file, const wchar_t* format, ...);
