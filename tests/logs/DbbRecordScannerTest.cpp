// The .dbb scanner over in-memory files: every field tag, every jump search and its window,
// and how records are found, kept and ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "logs/DbbRecordScanner.h"
#include "tests/support/DbbWriter.h"
#include "tests/support/RecordingSink.h"

namespace {

// The reader's buffer: the data followed by the zero tail.
RecordingSink Scan(const std::string& data, SourceKind kind) {
    std::vector<uint8_t> buffer(data.size() + kDbbZeroTail, 0);
    if (!data.empty())
        memcpy(buffer.data(), data.data(), data.size());
    RecordingSink sink;
    ScanDbbRecords(buffer.data(), data.size(), kind, sink);
    return sink;
}

std::string Zeros(size_t count) {
    return std::string(count, '\0');
}

struct FieldCase {
    const char* what;
    std::string fields;
    const char* expected; // Describe() of the one record, id 7, read from a callmember file
};

TEST(DbbRecordScanner, EveryFieldTag) {
    const FieldCase cases[] = {
        {"call name, duration right after", DbbText(440, "1-1372107433") + DbbNum3(1957, 65),
         "id=7 kind=1 time=1372107433 duration=65"},
        {"user, display, direction", DbbText(1944, "alice") + DbbText(1948, "Alice A") + DbbByte(1969, 1),
         "id=7 kind=1 type=1 user=alice display=Alice A"},
        {"outgoing call", DbbByte(1969, 2) + DbbText(1944, "bob"), "id=7 kind=1 type=2 user=bob"},
        {"other call direction", DbbByte(1969, 3) + DbbText(1944, "bob"), "id=7 kind=1 user=bob"},
        {"ignored call byte", DbbByte(1973, 9) + DbbText(1944, "bob"), "id=7 kind=1 user=bob"},
        {"receive file", DbbByte(705, 1) + DbbText(708, "carol"), "id=7 kind=1 type=5 user=carol"},
        {"send file", DbbByte(705, 2) + DbbText(708, "carol"), "id=7 kind=1 type=4 user=carol"},
        {"other transfer direction", DbbByte(705, 0) + DbbText(708, "carol"), "id=7 kind=1 user=carol"},
        {"ignored transfer byte", DbbByte(717, 1) + DbbText(708, "carol"), "id=7 kind=1 user=carol"},
        {"transfer time", DbbTime5(725, 1234567890) + DbbText(732, "C:\\a.txt"),
         "id=7 kind=1 time=1234567890 file=C:\\a.txt"},
        {"ignored five bytes", DbbField(729, "\x05\x05\x05\x05\x05") + DbbText(732, "b"),
         "id=7 kind=1 file=b"},
        {"ignored transfer text", DbbText(736, "hash") + DbbText(732, "b"), "id=7 kind=1 file=b"},
        {"file size", DbbText(740, "69986") + DbbText(732, "b"), "id=7 kind=1 file=b size=69986"},
        {"file size with space and sign", DbbText(740, " -12kb"), "id=7 kind=1 size=-12"},
        {"file size beyond 31 bits", DbbText(740, "4294967295"), "id=7 kind=1 size=-1"},
        {"file size without digits", DbbText(740, "n/a") + DbbText(732, "b"), "id=7 kind=1 file=b"},
        {"ignored transfer tail", DbbText(2041, "x") + DbbText(732, "b"), "id=7 kind=1 file=b"},
        {"chat fields",
         DbbText(992, "#alice/$bob;1") + DbbTime5(997, 1372107433) + DbbText(1000, "alice") +
             DbbText(1004, "Alice") + DbbText(1020, "<b>hi</b> 你好"),
         "id=7 kind=1 time=1372107433 user=alice display=Alice chat=#alice/$bob;1 message=<b>hi</b> 你好"},
        {"empty text", DbbText(1000, "") + DbbText(1004, "A"), "id=7 kind=1 user= display=A"},
        {"later field overwrites", DbbText(1000, "first") + DbbText(708, "second"),
         "id=7 kind=1 user=second"},
        {"unknown tag ends the fields", DbbText(1000, "a") + DbbText(1001, "x") + DbbText(1004, "b"),
         "id=7 kind=1 user=a"},
        {"duration ends the fields", DbbText(1944, "a") + DbbNum3(1957, 3600) + DbbText(1948, "b"),
         "id=7 kind=1 user=a duration=3600"},
        {"text runs into the zero tail", DbbField(1020, "no terminator"),
         "id=7 kind=1 message=no terminator"},
    };
    for (const FieldCase& c : cases) {
        RecordingSink sink = Scan(DbbRecord(7, c.fields), CallMemberFile);
        ASSERT_EQ(sink.items.size(), 1u) << c.what;
        EXPECT_EQ(Describe(sink.items[0]), c.expected) << c.what;
    }
}

TEST(DbbRecordScanner, JumpSearches) {
    const FieldCase cases[] = {
        // 440: the duration's lead byte and tag within 0 to 10 bytes after the call name.
        {"call name, duration 10 bytes on", DbbText(440, "1-100") + Zeros(10) + DbbNum3(1957, 5),
         "id=7 kind=1 time=100 duration=5"},
        {"call name, duration 11 bytes on", DbbText(440, "1-100") + Zeros(11) + DbbNum3(1957, 5),
         "id=7 kind=1 time=100"},
        {"call name, no duration", DbbText(440, "1-100") + DbbText(1944, "bob"),
         "id=7 kind=1 time=100 user=bob"},
        {"call name of two bytes", DbbText(440, "1-") + DbbText(1944, "bob"), "id=7 kind=1 user=bob"},
        {"call name without digits", DbbText(440, "1-x") + DbbText(1944, "bob"),
         "id=7 kind=1 time=0 user=bob"},
        {"call name after 2038", DbbText(440, "1-3000000000"), "id=7 kind=1 time=3000000000"},
        // 712: the walk resumes after the first byte 03 found 4 to 20 bytes after the name.
        {"display name, 03 four bytes on", DbbText(712, "Bob") + Zeros(4) + DbbText(708, "bob"),
         "id=7 kind=1 user=bob display=Bob"},
        {"display name, 03 twenty bytes on", DbbText(712, "Bob") + Zeros(20) + DbbText(708, "bob"),
         "id=7 kind=1 user=bob display=Bob"},
        {"display name, 03 21 bytes on", DbbText(712, "Bob") + Zeros(21) + DbbText(708, "bob"),
         "id=7 kind=1 display=Bob"},
        {"display name, field right after", DbbText(712, "Bob") + DbbText(708, "bob"),
         "id=7 kind=1 user=bob display=Bob"},
        {"display name, any byte 03 counts", DbbText(712, "Bob") + DbbText(708, "xyz\x03\xE8\x03q"),
         "id=7 kind=1 user=q display=Bob"},
        // 744: the file name (732) or tag 2041, 5 to 55 bytes after the tag's end.
        {"744 to file name at 5", DbbField(744, Zeros(5)) + DbbText(732, "a.txt"), "id=7 kind=1 file=a.txt"},
        {"744 to file name at 55", DbbField(744, Zeros(55)) + DbbText(732, "a.txt"),
         "id=7 kind=1 file=a.txt"},
        {"744, file name at 56", DbbText(1000, "u") + DbbField(744, Zeros(56)) + DbbText(732, "a.txt"),
         "id=7 kind=1 user=u"},
        {"744, file name closer than 5", DbbText(1000, "u") + DbbField(744, Zeros(4)) + DbbText(732, "a.txt"),
         "id=7 kind=1 user=u"},
        {"744 to tag 2041", DbbField(744, Zeros(9)) + DbbText(2041, "x") + DbbText(732, "b"),
         "id=7 kind=1 file=b"},
        {"744 takes the nearer target", DbbField(744, Zeros(6)) + DbbText(732, "near") + DbbText(2041, "far"),
         "id=7 kind=1 file=near"},
        // 1153: the message field, 10 to 20 bytes after the tag's end.
        {"1153 to message at 10", DbbField(1153, Zeros(10)) + DbbText(1020, "hi"), "id=7 kind=1 message=hi"},
        {"1153 to message at 20", DbbField(1153, Zeros(20)) + DbbText(1020, "hi"), "id=7 kind=1 message=hi"},
        {"1153, message at 21", DbbText(1000, "u") + DbbField(1153, Zeros(21)) + DbbText(1020, "hi"),
         "id=7 kind=1 user=u"},
        {"1153, message at 9", DbbText(1000, "u") + DbbField(1153, Zeros(9)) + DbbText(1020, "hi"),
         "id=7 kind=1 user=u"},
    };
    for (const FieldCase& c : cases) {
        RecordingSink sink = Scan(DbbRecord(7, c.fields), CallMemberFile);
        ASSERT_EQ(sink.items.size(), 1u) << c.what;
        EXPECT_EQ(Describe(sink.items[0]), c.expected) << c.what;
    }
}

TEST(DbbRecordScanner, DecodeTime5TakesSevenBitGroups) {
    const struct {
        uint8_t bytes[5];
        uint32_t seconds;
    } cases[] = {
        {{0, 0, 0, 0, 0}, 0},
        {{0x01, 0, 0, 0, 0}, 1},
        {{0x81, 0x80, 0x80, 0x80, 0x00}, 1}, // continuation bits are not checked
        {{0, 0x01, 0, 0, 0}, 1u << 7},
        {{0, 0, 0, 0x01, 0}, 1u << 21},
        {{0, 0, 0, 0, 0x01}, 1u << 28},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 0xFFFFFFFFu},
        {{0, 0, 0, 0, 0xFF}, 0xF0000000u}, // byte 4's high bits fall off
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeTime5(c.bytes), c.seconds) << c.seconds;
}

TEST(DbbRecordScanner, ParseDbbFieldStopsWithoutMoving) {
    const struct {
        std::string bytes;
        bool accepted;
        size_t next;
    } cases[] = {
        {DbbText(1000, "abc").substr(1), true, 2 + 4 + 1}, // tag, text, next lead byte
        {DbbByte(1969, 1).substr(1), true, 2 + 1 + 1},
        {DbbTime5(997, 5).substr(1), true, 2 + 5 + 1},
        {DbbNum3(1957, 5).substr(1), false, 0},
        {DbbText(999, "abc").substr(1), false, 0},
        {DbbField(1153, Zeros(30)).substr(1), false, 0},
        {std::string(2, '\0'), false, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> buffer(c.bytes.begin(), c.bytes.end());
        buffer.resize(buffer.size() + kDbbZeroTail, 0);
        LogItem item;
        ClearLogItem(item);
        size_t position = 0;
        EXPECT_EQ(ParseDbbField(buffer.data(), position, item), c.accepted);
        EXPECT_EQ(position, c.next);
    }
}

TEST(DbbRecordScanner, KindsKeepTheirRecords) {
    const struct {
        const char* what;
        SourceKind kind;
        std::string fields;
        const char* expected; // empty when the record is not delivered
    } cases[] = {
        {"message in a chat file", ChatMsgFile, DbbText(1000, "a") + DbbText(1020, "hi"),
         "id=7 kind=2 type=3 user=a message=hi"},
        {"chat record without message", ChatMsgFile,
         DbbTime5(997, 1000) + DbbText(1000, "a") + DbbText(1004, "A"), ""},
        {"chat file ignores direction", ChatMsgFile, DbbByte(1969, 1) + DbbText(1020, "hi"),
         "id=7 kind=2 type=3 message=hi"},
        {"file name in a transfer file", TransferFile, DbbByte(705, 2) + DbbText(732, "a.txt"),
         "id=7 kind=3 type=4 file=a.txt"},
        {"transfer without file name", TransferFile,
         DbbByte(705, 2) + DbbText(708, "bob") + DbbText(740, "5"), ""},
        {"call record", CallMemberFile, DbbText(1944, "bob"), "id=7 kind=1 user=bob"},
        {"call record starting with the duration", CallMemberFile, DbbNum3(1957, 60) + DbbText(1944, "bob"),
         ""},
        {"call record starting with an unknown tag", CallMemberFile, DbbText(1, "x") + DbbText(1944, "bob"),
         ""},
        {"database kind keeps no file record", Database, DbbText(1944, "bob"), ""},
    };
    for (const auto& c : cases) {
        RecordingSink sink = Scan(DbbRecord(7, c.fields), c.kind);
        std::string got = sink.items.empty() ? "" : Describe(sink.items[0]);
        EXPECT_LE(sink.items.size(), 1u) << c.what;
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(DbbRecordScanner, FindsRecordsAndSkipsWhatLiesBetween) {
    std::string first = DbbRecord(1, DbbByte(1969, 1) + DbbText(1944, "a"));
    std::string second = DbbRecord(2, DbbText(1944, "b")); // no direction: the first's must not leak
    std::string padded = DbbRecord(3, DbbText(1944, "c"), 256);
    RecordingSink sink =
        Scan("junk\x6C\x33" + first + second + "\x6C\x33\x33garbage" + padded, CallMemberFile);
    ASSERT_EQ(sink.items.size(), 3u);
    EXPECT_EQ(Describe(sink.items[0]), "id=1 kind=1 type=1 user=a");
    EXPECT_EQ(Describe(sink.items[1]), "id=2 kind=1 user=b");
    EXPECT_EQ(Describe(sink.items[2]), "id=3 kind=1 user=c");
}

TEST(DbbRecordScanner, RecordLengthDecidesWhereTheSearchGoesOn) {
    std::string inner = DbbRecord(9, DbbText(1944, "inner"));
    std::string last = DbbRecord(4, DbbText(1944, "last"));
    // A record's length counts from its record number on, so a record of n bytes ends the data
    // with the length n: its declared end then lies 8 bytes past the data.
    uint32_t whole = static_cast<uint32_t>(DbbRecord(1, DbbText(1944, "a")).size());
    const struct {
        const char* what;
        std::string data;
        const char* expected; // users of the delivered records
    } cases[] = {
        {"a marker inside a record's length is not a record",
         DbbRecord(1, DbbText(1944, "a") + Zeros(1) + inner) + last, "a last"},
        {"the field walk is not bounded by the length",
         DbbRecordWithLength(1, DbbText(1948, "A") + DbbText(1944, "a"), 9) + last, "a last"},
        // A length that does not fit loses its own record; the search goes on after its marker.
        {"length near 4 GB loses that record only",
         DbbRecord(1, DbbText(1944, "a")) + DbbRecordWithLength(2, DbbText(1944, "b"), 0xFFFFFFF0u) + last,
         "a last"},
        {"length of 2^31 loses that record only",
         DbbRecord(1, DbbText(1944, "a")) + DbbRecordWithLength(2, DbbText(1944, "b"), 0x80000000u) + last,
         "a last"},
        {"length up to the end of the data", DbbRecordWithLength(1, DbbText(1944, "a"), whole), "a"},
        {"length one past the end of the data", DbbRecordWithLength(1, DbbText(1944, "a"), whole + 1), ""},
        {"marker in the last four bytes", DbbRecord(1, DbbText(1944, "a")) + "\x6C\x33\x33\x6C", "a"},
        {"data shorter than a marker", "\x6C\x33\x33", ""},
        {"no data", "", ""},
    };
    for (const auto& c : cases) {
        RecordingSink sink = Scan(c.data, CallMemberFile);
        std::string users;
        for (const RecordedItem& item : sink.items)
            users += (users.empty() ? "" : " ") + item.userName.text;
        EXPECT_EQ(users, c.expected) << c.what;
    }
}

// One damaged length between good records loses only the damaged record, whatever follows it.
TEST(DbbRecordScanner, DamagedLengthLosesOnlyItsRecord) {
    std::string good;
    for (int i = 1; i <= 3; i++)
        good += DbbRecord(static_cast<uint32_t>(i), DbbText(1000, "user" + std::to_string(i)) +
                                                        DbbText(1020, "message " + std::to_string(i)));
    std::string after;
    for (int i = 5; i <= 7; i++)
        after += DbbRecord(static_cast<uint32_t>(i), DbbText(1000, "user" + std::to_string(i)) +
                                                         DbbText(1020, "message " + std::to_string(i)));
    std::string damaged = DbbRecordWithLength(4, DbbText(1000, "user4") + DbbText(1020, "message 4"), 0x7FFFFFFF);
    RecordingSink sink = Scan(good + damaged + after, ChatMsgFile);
    std::string ids;
    for (const RecordedItem& item : sink.items)
        ids += std::to_string(item.id) + " ";
    EXPECT_EQ(ids, "1 2 3 5 6 7 ");
}

namespace {

// A record whose fields run on into the records after it: its length is short, and its last
// text field holds the next record's marker, length and header, so the next record's fields are
// the same as the rest of this one's. Unbounded, the walk of every record would run through all
// the records after it.
std::string ChainedRecord(uint32_t unit) {
    // Offsets from the marker: length 0x0101 (two bytes, then the zeros that end the previous
    // text), an ignored text "x" over the record number, another "y" over the unused bytes, so
    // that the previous record's walk lands on this one's first tag at offset 18.
    std::string header = std::string("\x6C\x33\x33\x6C\x01\x01", 6) + std::string(2, '\0') +
                         std::string("\xE0\x02x\0\x03\xE0\x02y\0\x03", 10);
    // At offset 18: an ignored text that runs to the next record's length.
    std::string filler(unit - 20, 'a');
    return header + std::string("\xE0\x02", 2) + filler;
}

size_t CountScanSteps(size_t records) {
    const uint32_t unit = 0x0101 + 8; // the declared end is where the next record begins
    std::string data;
    for (size_t i = 0; i < records; i++)
        data += ChainedRecord(unit);
    data += std::string("\x6C\x33\x33\x6C\x01\x01", 6); // the last text's end
    std::vector<uint8_t> buffer(data.size() + kDbbZeroTail, 0);
    memcpy(buffer.data(), data.data(), data.size());
    RecordingSink sink;
    size_t steps = 0;
    ScanDbbRecords(buffer.data(), data.size(), CallMemberFile, sink, &steps);
    return steps;
}

} // namespace

// The scan's work (fields looked at, text bytes measured) on a chained file grows with its size,
// not with its square: four times the records, about four times the steps.
TEST(DbbRecordScanner, ChainedRecordsScanInLinearSteps) {
    size_t small = CountScanSteps(250);
    size_t medium = CountScanSteps(1000);
    size_t large = CountScanSteps(4000);
    std::printf("chained .dbb scan: 250 records %zu steps, 1000 records %zu, 4000 records %zu\n", small, medium,
                large);
    EXPECT_LE(medium, small * 4 + 1000);
    EXPECT_LE(large, medium * 4 + 1000);
    EXPECT_LE(large, 4000u * 300u); // a few steps per byte of the file
}

} // namespace
