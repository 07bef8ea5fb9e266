// Finds the records of a .dbb file in memory and turns the fields this program knows into log
// items. Pure functions over a byte buffer, so the scanner builds and is fuzzed on the host.
//
// The buffer holds the whole file followed by kDbbZeroTail zero bytes. A text without terminator,
// a field header or a jump search that runs past the data reads those zeros, and a zero tag ends
// a record's fields, so whatever the bytes the scanner reads no more than kDbbZeroTail past the data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "logs/LogItem.h"

constexpr size_t kDbbBufferSlack = 100; // bytes allocated beyond the file's data
constexpr size_t kDbbZeroTail = 95;     // of those, zeroed; the scanner reads fewer than 60 of them

// Unix seconds from five bytes: the low 7 bits of bytes 0-3 give bits 0-27, byte 4 bits 28-31.
uint32_t DecodeTime5(const uint8_t* bytes);

// Reads the field whose tag is at data[position] into the item. When the field is accepted,
// moves position to the next field's tag and returns true; returns false, leaving position,
// at the end of the record's fields (an unknown tag, the duration field, a jump that finds nothing).
bool ParseDbbField(const uint8_t* data, size_t& position, LogItem& item);

// Delivers every record of the data that the file kind keeps (chat files: records with a
// message; transfer files: records with a file name; call files: all) to the sink. A record's
// field walk never reaches into the next record. steps, when given, counts the fields looked at
// and the text bytes measured: the scan's work, which grows linearly with the data.
void ScanDbbRecords(const uint8_t* data, size_t size, SourceKind kind, LogSink& sink, size_t* steps = nullptr);
