/*
 * Puts together record bytes from the inside out: each field function returns a header followed by
 * its value, the caller joins those strings, and the record functions put the marker, length and
 * number in front. The functions share no state, and the strings may hold zero bytes. Numbers are
 * stored low byte first or in 7-bit groups with the lowest group first.
 */
#include "tests/support/DbbWriter.h"

namespace {

const char kMarker[] = "\x6C\x33\x33\x6C";
constexpr size_t kHeaderSize = 8;  // marker and length
constexpr size_t kUnusedBytes = 5; // between the record number and the first field

std::string Uint32Bytes(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Header(uint8_t lead, uint16_t tag) {
    std::string bytes;
    bytes += static_cast<char>(lead);
    bytes += static_cast<char>(tag & 0xFF);
    bytes += static_cast<char>(tag >> 8);
    return bytes;
}

// Sets the high bit on each byte but the last, so the count is fixed even for small values: 300 in
// three groups is AC 82 00. Three groups hold 21 bits, up to 2097151, and higher bits are dropped.
std::string SevenBitGroups(uint32_t value, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        uint32_t group = i < 4 ? (value >> (7 * i)) & 0x7F : value >> 28;
        if (i + 1 < count)
            group |= 0x80;
        bytes += static_cast<char>(group);
    }
    return bytes;
}

} // namespace

std::string DbbField(uint16_t tag, const std::string& value, uint8_t lead) {
    return Header(lead, tag) + value;
}

std::string DbbText(uint16_t tag, const std::string& text, uint8_t lead) {
    return Header(lead, tag) + text + std::string(1, '\0');
}

std::string DbbByte(uint16_t tag, uint8_t value, uint8_t lead) {
    return Header(lead, tag) + std::string(1, static_cast<char>(value));
}

std::string DbbTime5(uint16_t tag, uint32_t seconds, uint8_t lead) {
    return Header(lead, tag) + SevenBitGroups(seconds, 5);
}

std::string DbbNum3(uint16_t tag, uint32_t value, uint8_t lead) {
    return Header(lead, tag) + SevenBitGroups(value, 3);
}

std::string DbbRecordWithLength(uint32_t id, const std::string& fields, uint32_t length) {
    return std::string(kMarker, 4) + Uint32Bytes(length) + Uint32Bytes(id) + std::string(kUnusedBytes, '\0') +
           fields;
}

std::string DbbRecord(uint32_t id, const std::string& fields, size_t padTo) {
    // For 10 bytes of fields the size is 8 + 4 + 5 + 10 = 27. With padTo 32 that adds 5 zero
    // bytes, and the length field gets 32 - 8 = 24. A padTo below the size adds nothing.
    size_t size = kHeaderSize + 4 + kUnusedBytes + fields.size();
    std::string padding(padTo > size ? padTo - size : 0, '\0');
    return DbbRecordWithLength(id, fields + padding,
                               static_cast<uint32_t>(size + padding.size() - kHeaderSize));
}
