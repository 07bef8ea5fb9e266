// The crash report's dumps of the 128 bytes at the stack pointer and at the faulting instruction,
// as upper-case hex pairs.
#pragma once

constexpr int kDumpBytes = 128;
constexpr int kHexDumpSize = 1024; // characters, terminator included

// Bytes separated by one space; with group > 0 two more spaces go before every byte whose index
// is a multiple of group (so the text then starts with two spaces).
void FormatHexDump(const unsigned char (&bytes)[kDumpBytes], int group, wchar_t (&text)[kHexDumpSize]);
