// Finding messages.json members by walking a tar's headers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "logs/TarMembers.h"
#include "tests/support/ExportArchiveWriter.h"
#include "tests/support/RecordingSink.h"

namespace {

// Builds small tar archives in memory, reads them back through ReadExportFile and compares the
// chat texts that reach the sink. OneMessage makes the JSON for one member, LongNameMember and
// PaxMember wrap it under names too long for a plain header, and Texts does the reading. Besides
// the texts, the tests follow the reader's return value, which tells a file read to its proper end
// from a damaged one; texts found before the damage are kept.
std::string OneMessage(const char* text) {
    JsonMessage m;
    m.content = text;
    return ExportJson("8:me", {ConversationJson("8:live:.cid.aa", "A", {MessageJson(m)})});
}

// The chat texts read; whole tells whether the reader found the file undamaged.
std::vector<std::string> Texts(const std::string& archive, ExportFileForm form = TarOrMessages,
                               bool* whole = nullptr) {
    MemoryArchiveFile file(archive);
    RecordingSink sink;
    bool read = ReadExportFile(file, form, sink);
    if (whole)
        *whole = read;
    std::vector<std::string> texts;
    for (const RecordedItem& item : sink.items)
        texts.push_back(item.chatMessage.text);
    return texts;
}

// A GNU long name travels as the data of a member of type L, ended by a NUL, and applies to the
// member behind it. That member's own header keeps the first 100 characters, the size of the tar
// name field.
std::string LongNameMember(const std::string& name, const std::string& data) {
    TarMember longName{"././@LongLink", name + '\0', 'L'};
    std::string archive = TarArchive({longName, {name.substr(0, 100), data}});
    return archive;
}

std::string PaxMember(const std::string& name, const std::string& data) {
    // Each record starts with its own length in decimal, that number's digits included.
    std::string body = " path=" + name + "\n";
    size_t length = body.size() + 1;
    // Searches for the length that counts its own digits. For " path=ab\n", 9 characters, 10 fails
    // since 2 + 9 is 11, and 11 fits: "11 path=ab\n".
    while (std::to_string(length).size() + body.size() != length)
        length++;
    // An unrelated record comes first, so the reader must step over it by its length to reach the
    // path. The real member is called "truncated", so it is found only if the path record replaces
    // that name.
    std::string pax = "9 a=bcde\n" + std::to_string(length) + body;
    return TarArchive({{"PaxHeaders/x", pax, 'x'}, {"truncated", data}});
}

TEST(TarMembers, FindsMessagesJsonAtAnyDepth) {
    std::string longFolder(120, 'f');
    // A path of 10,000 characters, deeper than any name buffer: only its end decides.
    std::string deepFolder;
    while (deepFolder.size() < 10000 - 14)
        deepFolder += std::string(99, 'd') + "/";
    // "/messages.json" has 14 characters, so cutting the folder to 9986 makes the whole path
    // exactly 10,000.
    deepFolder.resize(10000 - 14);
    const std::string deepPath = deepFolder + "/messages.json";
    const struct {
        const char* what;
        std::string archive;
        // Texts in archive order. The list is empty where the last part of the path is merely
        // similar, as with 3000 letters in front of messages.json, or where the member is a folder
        // (type 5) or a link (type 2).
        std::vector<std::string> texts;
    } cases[] = {
        {"at the top", TarArchive({{"endpoints.json", "[]"}, {"messages.json", OneMessage("top")}}), {"top"}},
        {"in a folder",
         TarArchive({{"8_live_.cid.ab_export/", "", '5'},
                     {"8_live_.cid.ab_export/messages.json", OneMessage("deep")}}),
         {"deep"}},
        {"after media",
         TarArchive({{"media/0-a.1.jpg", std::string(3000, 'x')},
                     {"media/0-a.json", "{}"},
                     {"./a/b/c/Messages.JSON", OneMessage("after")}}),
         {"after"}},
        {"two of them",
         TarArchive({{"messages.json", OneMessage("one")}, {"old/messages.json", OneMessage("two")}}),
         {"one", "two"}},
        {"a GNU long name", LongNameMember(longFolder + "/messages.json", OneMessage("long")), {"long"}},
        {"a pax path", PaxMember(longFolder + "/messages.json", OneMessage("pax")), {"pax"}},
        {"a GNU long name of 10,000 characters",
         LongNameMember(deepPath, OneMessage("deep long")),
         {"deep long"}},
        {"a pax path of 10,000 characters", PaxMember(deepPath, OneMessage("deep pax")), {"deep pax"}},
        {"a pax path record after a long one",
         TarArchive({{"PaxHeaders/x",
                      "24 comment=" + std::string(12, 'c') + "\n" + "24 path=a/messages.json\n", 'x'},
                     {"truncated", OneMessage("after comment")}}),
         {"after comment"}},
        {"a last part longer than any buffer",
         LongNameMember(std::string(3000, 'm') + "messages.json", OneMessage("no")),
         {}},
        {"a long path that ends elsewhere", PaxMember(deepPath + "/x", OneMessage("no")), {}},
        {"none",
         TarArchive({{"endpoints.json", "[]"},
                     {"messages.json.bak", OneMessage("no")},
                     {"media/messages.json", "", '5'},
                     {"link/messages.json", "", '2'}}),
         {}},
    };
    for (const auto& c : cases) {
        bool whole = false;
        EXPECT_EQ(Texts(c.archive, TarOrMessages, &whole), c.texts) << c.what;
        // Finding no messages is not damage: the rows with an empty list must report a whole file
        // as well.
        EXPECT_TRUE(whole) << c.what;
    }
}

TEST(TarMembers, DamageEndsTheWalkKeepingWhatCameBefore) {
    std::string first = TarArchive({{"messages.json", OneMessage("first")}});
    // A tar ends with two zero blocks of 512 bytes. With them gone, another archive can be joined
    // on and the walk continues into it.
    first.resize(first.size() - 1024); // without the end blocks
    std::string second = TarArchive({{"b/messages.json", OneMessage("second")}});

    bool whole = true;
    EXPECT_EQ(Texts(first, TarOnly, &whole), (std::vector<std::string>{"first"}));
    EXPECT_TRUE(whole) << "only the end blocks are missing";

    std::string badChecksum = second;
    // Flips one bit in the name, turning b into c, so the byte sum no longer matches the stored
    // checksum.
    badChecksum[0] ^= 1;
    EXPECT_EQ(Texts(first + badChecksum, TarOnly, &whole), (std::vector<std::string>{"first"}));
    EXPECT_FALSE(whole);
    EXPECT_EQ(Texts(first + second.substr(0, 300), TarOnly, &whole), (std::vector<std::string>{"first"}));
    EXPECT_FALSE(whole) << "a header cut by the end of the file";

    // A size that runs past the end of the file: the member is read as far as it goes.
    std::string json = OneMessage("cut off");
    // The header promises 1 GiB but just the JSON follows: its message is delivered, and the file
    // is still reported as damaged.
    std::string past = TarHeaderBlock("messages.json", 1u << 30) + json;
    EXPECT_EQ(Texts(past, TarOnly, &whole), (std::vector<std::string>{"cut off"}));
    EXPECT_FALSE(whole);
    // Here the size is right and the last three bytes of the JSON are missing; the message before
    // the cut is still delivered.
    std::string cutJson = TarHeaderBlock("messages.json", json.size()) + json.substr(0, json.size() - 3);
    EXPECT_EQ(Texts(cutJson, TarOnly, &whole), (std::vector<std::string>{"cut off"}));
    EXPECT_FALSE(whole);

    // Sizes near 2^64 in base 256 must not wrap the walk back to the start.
    std::string huge = TarHeaderBlock("media/x", 0);
    // The high bit in the first byte of the size field marks a binary number. With the other
    // eleven bytes at FF, its low 64 bits are all ones, so adding the header or rounding up to a
    // block would overflow.
    huge[124] = static_cast<char>(0x80);
    for (int i = 125; i < 136; i++)
        huge[i] = static_cast<char>(0xFF);
    unsigned sum = 0;
    // The checksum is the sum of all header bytes with its own eight counted as spaces, so they
    // are blanked before adding up. The bytes are added as unsigned, since FF taken as -1 would
    // falsify the sum.
    std::memset(&huge[148], ' ', 8);
    for (unsigned char c : huge)
        sum += c;
    snprintf(&huge[148], 8, "%06o", sum);
    huge[155] = ' ';
    // A walk wrapped back to the start would deliver "first" again, and one that ignored the size
    // would reach "second"; neither may happen.
    EXPECT_EQ(Texts(first + huge + second, TarOnly, &whole), (std::vector<std::string>{"first"}));
    EXPECT_FALSE(whole);

    // Not a tar: nothing when only a tar will do, the JSON when either will.
    EXPECT_EQ(Texts(OneMessage("plain"), TarOnly, &whole), std::vector<std::string>{});
    EXPECT_TRUE(whole) << "a file that is no tar holds no history";
    EXPECT_EQ(Texts(OneMessage("plain"), TarOrMessages, &whole), (std::vector<std::string>{"plain"}));
    EXPECT_TRUE(whole);
    // The reverse mismatch is an error: a tar read as bare JSON gives no texts and counts as
    // damaged, whereas plain JSON under TarOnly does not.
    EXPECT_EQ(Texts(first, MessagesOnly, &whole), std::vector<std::string>{});
    EXPECT_FALSE(whole);
}

TEST(TarMembers, HeaderFields) {
    TarHeader header;
    // Sizes are stored in octal digits; 0777 is 511 bytes.
    std::string block = TarHeaderBlock("a/messages.json", 0777);
    ASSERT_EQ(ReadTarHeader(reinterpret_cast<const uint8_t*>(block.data()), header), TarMemberBlock);
    EXPECT_STREQ(header.name, "a/messages.json");
    EXPECT_EQ(header.size, 0777u);
    EXPECT_EQ(header.type, '0');
    std::string prefixed = TarHeaderBlock("messages.json", 5);
    // Offset 345 holds the prefix, which is joined to the name with a slash. As this changes
    // header bytes after the block was built, the checksum must be worked out again below.
    std::memcpy(&prefixed[345], "some/prefix", 11);
    std::memset(&prefixed[148], ' ', 8);
    unsigned sum = 0;
    for (unsigned char c : prefixed)
        sum += c;
    snprintf(&prefixed[148], 8, "%06o", sum);
    prefixed[155] = ' ';
    ASSERT_EQ(ReadTarHeader(reinterpret_cast<const uint8_t*>(prefixed.data()), header), TarMemberBlock);
    EXPECT_STREQ(header.name, "some/prefix/messages.json");
    // A block of zeros marks the end of the archive and must not be taken for a header with a bad
    // checksum, which is what the block of letters below is.
    std::string zero(512, '\0');
    EXPECT_EQ(ReadTarHeader(reinterpret_cast<const uint8_t*>(zero.data()), header), TarEndBlock);
    std::string text(512, 'a');
    EXPECT_EQ(ReadTarHeader(reinterpret_cast<const uint8_t*>(text.data()), header), TarDamagedBlock);
    EXPECT_TRUE(IsMessagesJsonName("messages.json"));
    EXPECT_TRUE(IsMessagesJsonName("x/y/MESSAGES.json"));
    EXPECT_FALSE(IsMessagesJsonName("x/messages.json/"));
    // The whole last part of the path must match, in any letter case, not just the end of the
    // string.
    EXPECT_FALSE(IsMessagesJsonName("old-messages.json"));
}

} // namespace
