#include "logs/ExportContent.h"

#include <cstring>

namespace {

constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
constexpr int64_t kFileTimeUnitsPerSecond = 10000000;
constexpr int kFractionDigits = 7; // a FILETIME counts 100 ns
constexpr int64_t kSecondsPerDay = 86400;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Reads exactly count digits.
bool ReadDigits(const char*& text, int count, int& value) {
    // On failure text stays at the offending character. The terminator is no digit either, so a
    // short text ends the loop before anything past it is read.
    value = 0;
    for (int i = 0; i < count; i++, text++) {
        if (!IsDigit(*text))
            return false;
        value = value * 10 + (*text - '0');
    }
    return true;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Years are counted from March, which puts the leap day at the end of the year: January and
    // February belong to the year before. 1970-01-01 becomes year 1969, era 4, year of era 369,
    // day of year 306 and day of era 135080; 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // belongs to era -1, not 0.
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    // March counts as month 0 and February as 11. Five months from March hold 153 days, and the
    // integer division spreads the 30- and 31-day months correctly: April gives (153 * 1 + 2) / 5
    // = 31 days before it.
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The start of the tag <name …> at or after text, or null; "<name" must be followed by a blank,
// "/" or ">" so that <file> is not taken for <files>.
const char* FindTag(const char* text, const char* name) {
    size_t length = strlen(name);
    for (const char* at = strchr(text, '<'); at; at = strchr(at + 1, '<')) {
        if (strncmp(at + 1, name, length) != 0)
            continue;
        // The whole name has matched here, so this index is at most that of the terminator.
        char next = at[1 + length];
        if (next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '/' || next == '>')
            return at;
    }
    return nullptr;
}

// The end of a tag: its '>' outside quotes, else limit, or the terminator of a cut content when
// there is no limit. Walks over many elements pass the next element's start as the limit: a tag
// left open is then not scanned to the end of the text once per element.
const char* TagEnd(const char* tag, const char* limit = nullptr) {
    char quote = 0;
    const char* at = tag;
    for (; limit ? at < limit : *at != 0; at++) {
        if (quote) {
            if (*at == quote)
                quote = 0;
        } else if (*at == '"' || *at == '\'') {
            quote = *at;
        } else if (*at == '>') {
            return at;
        }
    }
    return at;
}

// The first "</name>" in [text, limit), or null.
const char* FindCloseTag(const char* text, const char* limit, const char* close) {
    size_t length = strlen(close);
    while (text < limit) {
        const char* at = static_cast<const char*>(memchr(text, '<', static_cast<size_t>(limit - text)));
        if (!at || static_cast<size_t>(limit - at) < length)
            return nullptr;
        if (memcmp(at, close, length) == 0)
            return at;
        text = at + 1;
    }
    return nullptr;
}

// Encodes one code point in one to four bytes; 0x20AC becomes E2 82 AC. The caller must have ruled
// out surrogates and values above 0x10FFFF.
void AppendUtf8(uint32_t code, char* out, size_t capacity, size_t& length) {
    char bytes[4];
    size_t count;
    if (code < 0x80) {
        bytes[0] = static_cast<char>(code);
        count = 1;
    } else if (code < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (code >> 6));
        bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
        count = 2;
    } else if (code < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (code >> 12));
        bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
        count = 3;
    } else {
        bytes[0] = static_cast<char>(0xF0 | (code >> 18));
        bytes[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes[3] = static_cast<char>(0x80 | (code & 0x3F));
        count = 4;
    }
    // A character is written whole or not at all, and the strict comparison keeps one byte for the
    // terminator: three bytes at length 1021 of 1024 are dropped.
    if (length + count < capacity) {
        memcpy(out + length, bytes, count);
        length += count;
    }
}

// The name includes the semicolon, so "&amp" without one isn't taken for a reference.
struct NamedEntity {
    const char* name;
    char value;
};

const NamedEntity kNamedEntities[] = {
    {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};

// Decodes one character reference after '&'; returns the characters it used, 0 when it is none.
size_t DecodeReference(const char* text, const char* end, char* out, size_t capacity, size_t& length) {
    for (const NamedEntity& entity : kNamedEntities) {
        size_t n = strlen(entity.name);
        if (static_cast<size_t>(end - text) >= n && strncmp(text, entity.name, n) == 0) {
            AppendUtf8(static_cast<unsigned char>(entity.value), out, capacity, length);
            return n;
        }
    }
    if (text >= end || *text != '#')
        return 0;
    const char* at = text + 1;
    bool hex = at < end && (*at == 'x' || *at == 'X');
    if (hex)
        at++;
    uint32_t code = 0;
    const char* digits = at;
    // Eight digits at most keep code from wrapping: FFFFFFFF still fits in 32 bits. A longer
    // number stops before its ";" and is then refused below.
    for (; at < end && at - digits < 8; at++) {
        int digit = IsDigit(*at)                                              ? *at - '0'
                    : hex && LowerAscii(*at) >= 'a' && LowerAscii(*at) <= 'f' ? LowerAscii(*at) - 'a' + 10
                                                                              : -1;
        if (digit < 0)
            break;
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    }
    // Zero would end the output text early, and surrogates or values past 0x10FFFF have no UTF-8
    // form. A refused reference stays in the text as written.
    if (at == digits || at >= end || *at != ';' || code == 0 || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    AppendUtf8(code, out, capacity, length);
    // Counts from the "#" through the ";", so "#x41;" gives 5.
    return static_cast<size_t>(at + 1 - text);
}

// Copies [text, end) into out (cut to capacity - 1 bytes), decoding character references.
void CopyDecoded(const char* text, const char* end, char* out, size_t capacity) {
    size_t length = 0;
    while (text < end) {
        if (*text == '&') {
            size_t used = DecodeReference(text + 1, end, out, capacity, length);
            if (used) {
                // Skips the "&" and the reference even when the decoded character had no room.
                // Decoded text isn't scanned again, so "&amp;lt;" gives "&lt;" and not "<".
                text += 1 + used;
                continue;
            }
        }
        if (length + 1 < capacity)
            out[length++] = *text;
        text++;
    }
    out[length] = 0;
}

// Finds attribute name="value" inside the tag that starts at tag; the value is decoded into out.
bool GetAttribute(const char* tag, const char* name, char* out, size_t capacity,
                  const char* limit = nullptr) {
    const char* end = TagEnd(tag, limit);
    size_t length = strlen(name);
    for (const char* at = tag; at + length < end; at++) {
        bool startsName = at > tag && (at[-1] == ' ' || at[-1] == '\t' || at[-1] == '\r' || at[-1] == '\n');
        if (!startsName || strncmp(at, name, length) != 0)
            continue;
        const char* value = at + length;
        while (value < end && *value == ' ')
            value++;
        if (value >= end || *value != '=')
            continue;
        value++;
        while (value < end && *value == ' ')
            value++;
        if (value >= end || (*value != '"' && *value != '\''))
            continue;
        char quote = *value++;
        const char* close = static_cast<const char*>(memchr(value, quote, static_cast<size_t>(end - value)));
        CopyDecoded(value, close ? close : end, out, capacity);
        return true;
    }
    return false;
}

// The raw value of attribute name="value" inside the tag at tag (no references decoded: ids hold
// none); false when the tag has no such attribute.
bool GetAttributeSpan(const char* tag, const char* name, const char*& value, size_t& length) {
    const char* end = TagEnd(tag);
    size_t nameLength = strlen(name);
    for (const char* at = tag; at + nameLength < end; at++) {
        bool startsName = at > tag && (at[-1] == ' ' || at[-1] == '\t' || at[-1] == '\r' || at[-1] == '\n');
        if (!startsName || strncmp(at, name, nameLength) != 0)
            continue;
        const char* v = at + nameLength;
        while (v < end && *v == ' ')
            v++;
        if (v >= end || *v != '=')
            continue;
        v++;
        while (v < end && *v == ' ')
            v++;
        if (v >= end || (*v != '"' && *v != '\''))
            continue;
        char quote = *v++;
        const char* close = static_cast<const char*>(memchr(v, quote, static_cast<size_t>(end - v)));
        value = v;
        length = static_cast<size_t>((close ? close : end) - v);
        return true;
    }
    return false;
}

MediaKind KindOfObjectType(const char* type) {
    if (strncmp(type, "Picture", 7) == 0)
        return MediaPicture;
    if (strncmp(type, "Video", 5) == 0)
        return MediaVideo;
    if (strncmp(type, "Audio", 5) == 0)
        return MediaVoice;
    return MediaFile;
}

// Whole seconds of a decimal text, rounded down; saturates instead of wrapping.
uint32_t WholeSeconds(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
        text++;
    uint64_t value = 0;
    for (; IsDigit(*text); text++) {
        value = value * 10 + static_cast<uint64_t>(*text - '0');
        // Checked after each digit, so the 64-bit value can't overflow however long the number is.
        // The loop stops at the decimal point: "84.82" gives 84, and a text without digits gives
        // 0.
        if (value > 0xFFFFFFFFu)
            return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
}

struct PhaseName {
    const char* name;
    CallPhase phase;
};

const PhaseName kPhaseNames[] = {{"started", CallStarted}, {"missed", CallMissed}, {"ended", CallEnded}};

} // namespace

const char* SkipIdentityPrefix(const char* identity) {
    if (!identity)
        return nullptr;
    const char* at = identity;
    while (IsDigit(*at))
        at++;
    // Digits count as a prefix only when a colon follows, so "12345" and "live:.cid.1" come back
    // whole. The result points into identity and lives only as long as it does.
    return (at > identity && *at == ':') ? at + 1 : identity;
}

bool SameIdentity(const char* a, const char* b) {
    // An absent identity matches nothing, not even another absent one.
    if (!a || !b)
        return false;
    a = SkipIdentityPrefix(a);
    b = SkipIdentityPrefix(b);
    for (; *a && *b; a++, b++) {
        if (LowerAscii(*a) != LowerAscii(*b))
            return false;
    }
    // The loop ends when either text does; they are equal only if both have ended, so "live:ann"
    // differs from "live:anna".
    return *a == *b;
}

bool IsOneToOneConversation(const char* conversationId) {
    if (!conversationId)
        return false;
    // The test is anchored at the start and includes the colon, so "2:" doesn't match "28:" and
    // "8:" doesn't match "48:".
    const char* prefixes[] = {"8:", "2:", "28:"};
    for (const char* prefix : prefixes) {
        if (strncmp(conversationId, prefix, strlen(prefix)) == 0)
            return true;
    }
    return false;
}

bool ParseArrivalTime(const char* text, FILETIME& time) {
    // Cleared before the first exit, so every failure leaves the zero time, which the entry
    // builder treats as unknown.
    time = FILETIME{};
    if (!text)
        return false;
    int year, month, day, hour, minute, second = 0;
    const char* at = text;
    // The order matters: the chain stops at the first mismatch, so a text that ends early is never
    // read past its terminator.
    if (!ReadDigits(at, 4, year) || *at++ != '-' || !ReadDigits(at, 2, month) || *at++ != '-' ||
        !ReadDigits(at, 2, day) || (*at != 'T' && *at != 't' && *at != ' '))
        return false;
    at++;
    if (!ReadDigits(at, 2, hour) || *at++ != ':' || !ReadDigits(at, 2, minute))
        return false;
    if (*at == ':') {
        at++;
        if (!ReadDigits(at, 2, second))
            return false;
    }
    int64_t fraction = 0; // in 100 ns
    if (*at == '.' || *at == ',') {
        at++;
        if (!IsDigit(*at))
            return false;
        // Scales the fraction to seven digits: ".5" gives 5000000 and ".123" gives 1230000. Digits
        // after the seventh are skipped, not rounded.
        int digits = 0;
        for (; IsDigit(*at); at++) {
            if (digits < kFractionDigits) {
                fraction = fraction * 10 + (*at - '0');
                digits++;
            }
        }
        for (; digits < kFractionDigits; digits++)
            fraction *= 10;
    }
    int offsetMinutes = 0;
    if (*at == 'Z' || *at == 'z') {
        at++;
    } else if (*at == '+' || *at == '-') {
        int sign = *at++ == '-' ? -1 : 1;
        int offsetHours, offsetMins = 0;
        if (!ReadDigits(at, 2, offsetHours))
            return false;
        if (*at == ':')
            at++;
        if (IsDigit(*at) && !ReadDigits(at, 2, offsetMins))
            return false;
        offsetMinutes = sign * (offsetHours * 60 + offsetMins);
    }
    // Text left after the offset makes the time invalid. Second 60 is accepted for leap seconds
    // and runs into the next minute: 23:59:60 becomes 00:00:00 of the following day.
    if (*at || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    // The offset is subtracted to reach UTC: 09:00+02:00 is 07:00Z. The day count is 64-bit, which
    // keeps the multiplication from overflowing.
    int64_t seconds = DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second -
                      offsetMinutes * 60;
    int64_t value = static_cast<int64_t>(kUnixEpochAsFileTime) + seconds * kFileTimeUnitsPerSecond + fraction;
    if (value <= 0)
        return false;
    time = FileTimeFromValue(static_cast<uint64_t>(value));
    return true;
}

void ParseCallParts(const char* content, CallParts& parts) {
    parts = CallParts{};
    if (!content)
        return;
    const char* list = FindTag(content, "partlist");
    if (!list)
        return;
    char phase[16];
    if (GetAttribute(list, "type", phase, sizeof(phase))) {
        for (const PhaseName& name : kPhaseNames) {
            if (strcmp(phase, name.name) == 0)
                parts.phase = name.phase;
        }
    }
    GetAttribute(list, "callId", parts.callId, sizeof(parts.callId));
    const char* contentEnd = list + strlen(list);
    for (const char* at = FindTag(list, "duration"); at;) {
        const char* next = FindTag(at + 1, "duration");
        const char* end = TagEnd(at, next ? next : contentEnd);
        at = next;
        if (*end != '>' || end[-1] == '/')
            continue;
        uint32_t seconds = WholeSeconds(end + 1);
        if (seconds > parts.duration)
            parts.duration = seconds;
    }
}

int ForEachExportFile(const char* content, ExportFileFound found, void* context) {
    ExportFile file = {};
    if (!content)
        content = "";
    int count = 0;
    if (const char* object = FindTag(content, "URIObject")) {
        const char* span;
        size_t spanLength;
        if (GetAttributeSpan(object, "doc_id", span, spanLength) && spanLength) {
            file.docId = span;
            file.docIdLength = spanLength;
        } else if (GetAttributeSpan(object, "uri", span, spanLength)) {
            ObjectIdOfLink(span, spanLength, file.docId, file.docIdLength);
        }
        char type[32];
        if (GetAttribute(object, "type", type, sizeof(type)))
            file.kind = KindOfObjectType(type);
        if (const char* name = FindTag(object, "OriginalName"))
            file.hasName = GetAttribute(name, "v", file.name, sizeof(file.name));
        if (!file.hasName) {
            for (const char* meta = FindTag(object, "meta"); meta && !file.hasName;) {
                const char* next = FindTag(meta + 1, "meta");
                file.hasName = GetAttribute(meta, "originalName", file.name, sizeof(file.name),
                                            next ? next : meta + strlen(meta));
                meta = next;
            }
        }
        char size[32];
        if (const char* sizeTag = FindTag(object, "FileSize")) {
            if (GetAttribute(sizeTag, "v", size, sizeof(size)))
                file.size = static_cast<int32_t>(ParseDecimal(size));
        }
        found(file, context);
        return 1;
    }
    // Each element is read up to the next one's start: well-formed markup escapes '<' inside
    // values and names, and a list whose elements never close costs one pass, not one per element.
    const char* contentEnd = content + strlen(content);
    for (const char* element = FindTag(content, "file"); element;) {
        const char* next = FindTag(element + 1, "file");
        const char* limit = next ? next : contentEnd;
        file = ExportFile{};
        char size[32];
        if (GetAttribute(element, "size", size, sizeof(size), limit))
            file.size = static_cast<int32_t>(ParseDecimal(size));
        const char* end = TagEnd(element, limit);
        if (end < limit && *end == '>' && end[-1] != '/') {
            const char* close = FindCloseTag(end + 1, limit, "</file>");
            CopyDecoded(end + 1, close ? close : limit, file.name, sizeof(file.name));
            file.hasName = true;
        }
        element = next;
        found(file, context);
        count++;
    }
    if (count == 0) {
        file = ExportFile{};
        found(file, context);
        count = 1;
    }
    return count;
}

bool ObjectIdOfLink(const char* link, size_t length, const char*& docId, size_t& docIdLength) {
    docId = nullptr;
    docIdLength = 0;
    static const char kObjects[] = "/objects/";
    constexpr size_t kObjectsLength = sizeof(kObjects) - 1;
    const char* end = link + length;
    for (const char* at = link; at + kObjectsLength <= end; at++) {
        if (*at == '/' && strncmp(at, kObjects, kObjectsLength) == 0) {
            const char* id = at + kObjectsLength;
            const char* idEnd = id;
            while (idEnd < end && *idEnd != '/' && *idEnd != '?' && *idEnd != '#' && *idEnd != '"')
                idEnd++;
            if (idEnd > id) {
                docId = id;
                docIdLength = static_cast<size_t>(idEnd - id);
                return true;
            }
        }
    }
    static const char* const kKeys[] = {"pic=", "file="};
    for (const char* at = link; at < end; at++) {
        if (*at != '?' && *at != '&')
            continue;
        for (const char* key : kKeys) {
            size_t keyLength = strlen(key);
            if (static_cast<size_t>(end - at - 1) < keyLength || strncmp(at + 1, key, keyLength) != 0)
                continue;
            const char* id = at + 1 + keyLength;
            const char* idEnd = id;
            while (idEnd < end && *idEnd != '&' && *idEnd != '#' && *idEnd != '"')
                idEnd++;
            if (idEnd > id) {
                docId = id;
                docIdLength = static_cast<size_t>(idEnd - id);
                return true;
            }
        }
    }
    return false;
}

const char* FindContentTag(const char* text, const char* name) {
    return FindTag(text, name);
}

const char* ContentTagEnd(const char* tag) {
    return TagEnd(tag);
}

bool GetContentAttribute(const char* tag, const char* name, char* out, size_t capacity) {
    return GetAttribute(tag, name, out, capacity);
}

bool GetContentAttributeSpan(const char* tag, const char* name, const char*& value, size_t& length) {
    return GetAttributeSpan(tag, name, value, length);
}
