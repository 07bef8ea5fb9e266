/*
 * Builds a synthetic export as text and wraps it in a tar archive held in memory. Message strings
 * go into conversations, conversations into the export document, and that document can become the
 * data of a TarMember. The JSON functions paste these finished pieces in unchanged, so only plain
 * texts pass through JsonText. MemoryArchiveFile then serves the archive's bytes by offset.
 */
#include "tests/support/ExportArchiveWriter.h"

#include <cstdio>
#include <cstring>

std::string JsonText(const char* text) {
    if (!text)
        return "null";
    std::string out = "\"";
    for (const char* at = text; *at; at++) {
        // Without the unsigned type, bytes of 0x80 and up could be negative and be taken for
        // control characters below; as it is, UTF-8 text passes through unchanged.
        unsigned char c = static_cast<unsigned char>(*at);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            char escaped[8];
            snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The properties and extra members are pasted in raw, so they must be valid JSON, and extra must
// begin with its own comma.
std::string MessageJson(const JsonMessage& m) {
    return "{\"id\":" + JsonText(m.id) + ",\"displayName\":" + JsonText(m.displayName) +
           ",\"originalarrivaltime\":" + JsonText(m.time) + ",\"messagetype\":" + JsonText(m.type) +
           ",\"version\":1700000000123.0,\"content\":" + JsonText(m.content) +
           ",\"conversationid\":" + JsonText(m.conversation) + ",\"from\":" + JsonText(m.from) +
           ",\"properties\":" + m.properties + ",\"amsreferences\":null" + m.extra + "}";
}

std::string ConversationJson(const char* id, const char* displayName,
                             const std::vector<std::string>& messages, const std::string& threadProperties) {
    std::string list;
    for (const std::string& message : messages)
        list += (list.empty() ? "" : ",") + message;
    return "{\"id\":" + JsonText(id) + ",\"displayName\":" + JsonText(displayName) +
           ",\"version\":1700000000000.0,\"properties\":{\"conversationblocked\":false},"
           "\"threadProperties\":" +
           threadProperties + ",\"MessageList\":[" + list + "]}";
}

std::string ExportJson(const char* userId, const std::vector<std::string>& conversations) {
    std::string list;
    for (const std::string& conversation : conversations)
        list += (list.empty() ? "" : ",") + conversation;
    return "{\"userId\":" + JsonText(userId) + ",\"exportDate\":\"2024-01-02T10:20\",\"conversations\":[" +
           list + "]}";
}

// Nothing is escaped for XML here, so phase, callId and the durations must not hold markup
// characters. A null duration gives a part without a duration element. The quotes are escaped
// later, when MessageJson writes the content.
std::string CallContent(const char* phase, const char* callId, const std::vector<const char*>& durations) {
    std::string out = std::string("<partlist type=\"") + phase + "\" alt=\"\" callId=\"" + callId + "\">";
    int n = 0;
    for (const char* duration : durations) {
        out += "<part identity=\"8:p" + std::to_string(n++) + "\"><name>P</name>";
        if (duration)
            out += std::string("<duration>") + duration + "</duration>";
        out += "</part>";
    }
    return out + "</partlist>";
}

std::string TarHeaderBlock(const std::string& name, uint64_t size, char type) {
    std::string block(512, '\0');
    // Names are cut at 100 bytes, and one of exactly 100 fills the field with no terminating zero.
    memcpy(&block[0], name.data(), name.size() < 100 ? name.size() : 100);
    memcpy(&block[100], "0000644", 7);
    memcpy(&block[108], "0000000", 7);
    memcpy(&block[116], "0000000", 7);
    // Eleven octal digits and a terminator fill the field: a size of 1000 becomes 00000001750.
    snprintf(&block[124], 12, "%011llo", static_cast<unsigned long long>(size));
    memcpy(&block[136], "14571020000", 11);
    block[156] = type;
    // The literal is split so that the zero escape does not swallow the digits after it; the 8
    // bytes are the magic with its zero and the version 00.
    memcpy(&block[257],
           "ustar\0"
           "00",
           8);
    // The checksum is defined with its own field counted as eight spaces, so they must be in place
    // before the sum is taken.
    memset(&block[148], ' ', 8);
    unsigned sum = 0;
    for (unsigned char c : block)
        sum += c;
    // Writes six digits and a zero, and the space after it completes the field. The largest
    // possible sum, 512 * 255, still fits in six octal digits.
    snprintf(&block[148], 8, "%06o", sum);
    block[155] = ' ';
    return block;
}

std::string TarArchive(const std::vector<TarMember>& members) {
    std::string out;
    for (const TarMember& member : members) {
        out += TarHeaderBlock(member.name, member.data.size(), member.type);
        out += member.data;
        // Data of 600 bytes gets 424 zeros, which makes 1024. The outer remainder keeps data that
        // already ends on a block, or is empty, from getting a whole extra block.
        out.append((512 - member.data.size() % 512) % 512, '\0');
    }
    return out + std::string(1024, '\0');
}

// Reads like a file near its end: at offset 8 of 10 bytes, a request for 5 returns 2, and from
// offset 10 on the result is 0.
uint32_t MemoryArchiveFile::ReadAt(uint64_t offset, void* buffer, uint32_t size) {
    if (offset >= bytes_.size())
        return 0;
    uint64_t left = bytes_.size() - offset;
    uint32_t count = left < size ? static_cast<uint32_t>(left) : size;
    memcpy(buffer, bytes_.data() + offset, count);
    return count;
}
