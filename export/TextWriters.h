// The low-level writes of every export format: UTF-16LE text as held in memory, text converted
// to the ANSI code page (comma-delimited files only), the byte-order mark, and lines composed
// with a format. Each returns the write's success flag.
#pragma once

#include "export/OutputFile.h"

#include <cwchar>

constexpr int kLineBufferSize = 8192; // characters of a composed line, terminator included
constexpr int kAnsiPieceSize = 8192;  // bytes of one converted piece, terminator included

// The characters of text (2 bytes per code unit, no terminator).
inline bool WriteWideText(OutputFile& file, const wchar_t* text, int count) {
    return WriteOutputBytes(file, text, count * static_cast<int>(sizeof(wchar_t)));
}
inline bool WriteWideText(OutputFile& file, const wchar_t* text) {
    return WriteWideText(file, text, static_cast<int>(std::wcslen(text)));
}
// text in the system's ANSI code page; characters without a mapping become its default character.
bool WriteAnsiText(OutputFile& file, const wchar_t* text);
// FF FE.
bool WriteByteOrderMark(OutputFile& file);
// Formats one line with the CRT's wide printf rules and writes it as UTF-16LE.
bool WriteFormattedLine(OutputFile& file, const wchar_t* format, ...);
