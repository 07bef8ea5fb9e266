// Builds the bytes of the client's .dbb record files for tests: fields (a lead byte, a two-byte
// tag, a value) and records (marker, length, record number, five unused bytes, fields).
//     std::string file = DbbRecord(7, DbbText(1000, "alice") + DbbText(1020, "hi"));
#pragma once

#include <cstdint>
#include <string>

// Lead bytes the client writes before text fields and before number fields.
constexpr uint8_t kDbbTextLead = 0x03;
constexpr uint8_t kDbbNumberLead = 0x00;

// A text value with its terminator.
std::string DbbText(uint16_t tag, const std::string& text, uint8_t lead = kDbbTextLead);
std::string DbbByte(uint16_t tag, uint8_t value, uint8_t lead = kDbbNumberLead);
// Five bytes of 7-bit groups holding Unix seconds (continuation bits set as the client does).
std::string DbbTime5(uint16_t tag, uint32_t seconds, uint8_t lead = kDbbNumberLead);
// Three bytes of 7-bit groups (the call duration).
std::string DbbNum3(uint16_t tag, uint32_t value, uint8_t lead = kDbbNumberLead);
// A lead byte and a tag with the given raw value bytes.
std::string DbbField(uint16_t tag, const std::string& value, uint8_t lead = kDbbNumberLead);

// One record holding the fields (which start with the first field's lead byte). The length
// field counts everything after it, including zero padding up to padTo bytes in all.
std::string DbbRecord(uint32_t id, const std::string& fields, size_t padTo = 0);
// The same with the length field written as given, for records that lie about their size.
std::string DbbRecordWithLength(uint32_t id, const std::string& fields, uint32_t length);
