// The small texts inside export messages: identities, arrival times, call part lists and file
// descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/ExportContent.h"
#include "tests/support/RecordingSink.h"

namespace {

// Times are FILETIME values, 100 ns steps since 1601, so .123 s adds 1230000 and digits after the
// seventh are dropped. An offset is taken off to reach UTC: 10:30 at +01:30 is 09:00. The 2106
// case is second 2^32, which no longer fits 32 bits, and a moment before 1601 is refused because
// it would be negative.
TEST(ExportContent, ArrivalTimes) {
    const uint64_t base = FileTimeOfUnix(1704099600); // 2024-01-01 09:00:00 UTC
    const struct {
        const char* text;
        bool ok;
        uint64_t time;
    } cases[] = {
        {"2024-01-01T09:00:00.123Z", true, base + 1230000},
        {"2024-01-01T09:00:00Z", true, base},
        {"2024-01-01T09:00:00", true, base},
        {"2024-01-01T09:00Z", true, base},
        {"2024-01-01T09:00:00.1Z", true, base + 1000000},
        {"2024-01-01T09:00:00.123456789Z", true, base + 1234567},
        {"2024-01-01T10:30:00+01:30", true, base},
        {"2024-01-01T08:00:00-01:00", true, base},
        {"2024-01-01 09:00:00Z", true, base},
        {"1970-01-01T00:00:00Z", true, FileTimeOfUnix(0)},
        {"2106-02-07T06:28:16Z", true, FileTimeOfUnix(0) + 4294967296ULL * 10000000ULL},
        {"1601-01-01T00:00:01Z", true, 10000000},
        {"1600-12-31T23:59:59Z", false, 0},
        {"", false, 0},
        {"yesterday", false, 0},
        {"2024-13-01T09:00:00Z", false, 0},
        {"2024-01-01T25:00:00Z", false, 0},
        {"2024-01-01T09:00:00.Z", false, 0},
        {"2024-01-01T09:00:00Zjunk", false, 0},
        {"2024-01-01", false, 0},
    };
    for (const auto& c : cases) {
        // Left without a value, so ParseArrivalTime has to set it on failure too; the refused
        // texts expect 0.
        FILETIME time;
        EXPECT_EQ(ParseArrivalTime(c.text, time), c.ok) << c.text;
        EXPECT_EQ(FileTimeValue(time), c.time) << c.text;
    }
    FILETIME none;
    EXPECT_FALSE(ParseArrivalTime(nullptr, none));
}

// A prefix is digits and a colon. Both sides lose theirs before a comparison that ignores case, so
// "28:bot" equals "8:bot", but the rest has to match to its end: echo123 is not echo1234.
TEST(ExportContent, IdentitiesWithAndWithoutPrefixes) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"8:live:.cid.0a1b", "8:live:.cid.0a1b", true},
        {"8:live:.cid.0a1b", "live:.cid.0a1b", true},
        {"live:.cid.0a1b", "8:live:.cid.0a1b", true},
        {"8:Echo123", "8:echo123", true},
        {"8:echo123", "8:echo1234", false},
        {"8:live:.cid.0a1b", "8:live:.cid.ffff", false},
        {"28:bot", "8:bot", true},
        {nullptr, "8:a", false},
    };
    // Streaming a null char pointer is undefined, so the null identity is named by hand in the
    // failure text.
    for (const auto& c : cases)
        EXPECT_EQ(SameIdentity(c.a, c.b), c.same) << (c.a ? c.a : "null") << " / " << c.b;
    EXPECT_STREQ(SkipIdentityPrefix("8:live:.cid.9f"), "live:.cid.9f");
    EXPECT_STREQ(SkipIdentityPrefix("19:abc@thread.skype"), "abc@thread.skype");
    // Letters before the colon are part of the identity, and a colon without digits is no prefix,
    // so this text and the next come back unchanged.
    EXPECT_STREQ(SkipIdentityPrefix("live:x"), "live:x");
    EXPECT_STREQ(SkipIdentityPrefix(":x"), ":x");
    EXPECT_EQ(SkipIdentityPrefix(nullptr), nullptr);
    // Here the number does count: 8 and 28 are one-to-one, 19 and 48 are not, even where the rest
    // of the id says p2p.
    EXPECT_TRUE(IsOneToOneConversation("8:live:.cid.9f"));
    EXPECT_TRUE(IsOneToOneConversation("28:bot"));
    EXPECT_FALSE(IsOneToOneConversation("19:abc@thread.skype"));
    EXPECT_FALSE(IsOneToOneConversation("19:xyz@p2p.thread.skype"));
    EXPECT_FALSE(IsOneToOneConversation("48:calllogs"));
    EXPECT_FALSE(IsOneToOneConversation(nullptr));
}

// The duration is that of the longest part without its fraction: 84.82 and 90.01 give 90. A value
// too large for 32 bits stops at the maximum instead of wrapping. Attributes may come in another
// order or in single quotes, and one cut off by the end of the text keeps what is there, as in
// "cut". The tag name has to match whole, so partlistx yields nothing, while an odd type loses
// just the phase and keeps the call id.
TEST(ExportContent, CallPartLists) {
    const struct {
        const char* content;
        int32_t phase;
        const char* callId;
        uint32_t duration;
    } cases[] = {
        {"<partlist type=\"ended\" alt=\"\" callId=\"c1\"><part identity=\"8:a\"><name>A</name>"
         "<duration>84.82</duration></part><part identity=\"b\"><duration>90.01</duration></part></partlist>",
         CallEnded, "c1", 90},
        {"<partlist type=\"started\" alt=\"\" callId=\"c2\"><part "
         "identity=\"8:a\"><name>A</name></part></partlist>",
         CallStarted, "c2", 0},
        {"<partlist alt=\"\" type='missed' callId='c3'></partlist>", CallMissed, "c3", 0},
        {"<partlist type=\"ended\" callId=\"c4\"><part><duration>7</duration></part></partlist>", CallEnded,
         "c4", 7},
        {"<partlist type=\"ended\" callId=\"c5\"><part><duration>99999999999</duration></part></partlist>",
         CallEnded, "c5", 0xFFFFFFFFu},
        {"<partlist type=\"odd\" callId=\"c6\">", UnknownPhase, "c6", 0},
        {"<partlistx type=\"ended\" callId=\"c7\">", UnknownPhase, "", 0},
        {"Call ended", UnknownPhase, "", 0},
        {"<partlist type=\"ended\" callId=\"cut", CallEnded, "cut", 0},
        {"", UnknownPhase, "", 0},
    };
    for (const auto& c : cases) {
        CallParts parts;
        ParseCallParts(c.content, parts);
        EXPECT_EQ(parts.phase, c.phase) << c.content;
        // A missing id has to be an empty string; a null pointer would fail this comparison.
        EXPECT_STREQ(parts.callId, c.callId) << c.content;
        EXPECT_EQ(parts.duration, c.duration) << c.content;
    }
}

// What one callback reported, with the name copied so that it can be compared after the parser has
// returned. hasName tells a missing name from an empty one.
struct FoundFile {
    bool hasName;
    std::string name;
    int32_t size;
};

std::vector<FoundFile> Files(const char* content) {
    std::vector<FoundFile> files;
    // The lambda captures nothing; the vector reaches it through the context pointer, whose cast
    // has to match the type of the address passed below.
    ForEachExportFile(
        content,
        [](const ExportFile& file, void* context) {
            static_cast<std::vector<FoundFile>*>(context)->push_back({file.hasName, file.name, file.size});
        },
        &files);
    return files;
}

// A name comes from OriginalName, from originalName in meta, or from the text of a file element,
// which gives one entry per element. Content that names no file still gives one nameless entry.
// Known entities are decoded, so &#x4E2D; becomes the bytes E4 B8 AD, but an unknown name,
// character zero and a surrogate stay as written. A negative size passes through unchanged.
TEST(ExportContent, FileDescriptions) {
    const struct {
        const char* content;
        std::vector<FoundFile> files;
    } cases[] = {
        {"<URIObject uri=\"https://x/1\" type=\"File.1\" doc_id=\"0-a\">To view this file, go to: x"
         "<OriginalName v=\"report.pdf\"/><FileSize v=\"447\"/></URIObject>",
         {{true, "report.pdf", 447}}},
        {"<URIObject type=\"Picture.1\"><meta type=\"photo\" originalName=\"IMG 1.jpg\"/></URIObject>",
         {{true, "IMG 1.jpg", 0}}},
        {"<URIObject><OriginalName v=\"a &amp; b &lt;1&gt; &quot;q&quot; &apos;s&#39; "
         "&#x4E2D;.txt\"/></URIObject>",
         {{true, "a & b <1> \"q\" 's' \xE4\xB8\xAD.txt", 0}}},
        {"<URIObject><OriginalName v=\"&bogus; &#0; &#xD800;\"/></URIObject>",
         {{true, "&bogus; &#0; &#xD800;", 0}}},
        {"<files alt=\"\"><file size=\"12\" index=\"0\" url=\"u\">one.txt</file>"
         "<file size=\"34\" index=\"1\">two &amp; three.doc</file></files>",
         {{true, "one.txt", 12}, {true, "two & three.doc", 34}}},
        {"<URIObject uri=\"x\"></URIObject>", {{false, "", 0}}},
        {"", {{false, "", 0}}},
        {"<URIObject><OriginalName v=\"cut", {{true, "cut", 0}}},
        {"<URIObject><FileSize v=\"-5\"/></URIObject>", {{false, "", -5}}},
    };
    for (const auto& c : cases) {
        std::vector<FoundFile> files = Files(c.content);
        // Stops the test on a different count, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(files.size(), c.files.size()) << c.content;
        for (size_t i = 0; i < files.size(); i++) {
            EXPECT_EQ(files[i].hasName, c.files[i].hasName) << c.content;
            EXPECT_EQ(files[i].name, c.files[i].name) << c.content;
            EXPECT_EQ(files[i].size, c.files[i].size) << c.content;
        }
    }
}

// An overlong name is shortened to one less than the capacity, and the file is still reported.
TEST(ExportContent, LongFileNamesAreCut) {
    std::string content = "<URIObject><OriginalName v=\"" + std::string(5000, 'n') + "\"/></URIObject>";
    std::vector<FoundFile> files = Files(content.c_str());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, std::string(kFileNameCapacity - 1, 'n'));
}

} // namespace
