#include "export/CommaFields.h"

#include "common/SurrogatePairs.h"
#include "export/TextWriters.h"

namespace {

// Units converted to UTF-8 at a time: three bytes at most for each.
constexpr int kUtf8ChunkUnits = 2048;
constexpr int kUtf8ChunkBytes = 3 * kUtf8ChunkUnits;

// The bytes that end a field or a record for a reader. Every ANSI code page, double-byte ones
// included, and UTF-8 give them only to these four characters: the trail bytes of a double-byte
// character all lie above them.
bool IsDelimiterByte(char c) {
    return c == ',' || c == '"' || c == '\r' || c == '\n';
}

bool IsDelimiter(wchar_t c) {
    return c == L',' || c == L'"' || c == L'\r' || c == L'\n';
}

bool HoldsDelimiterByte(const char* bytes, int count) {
    for (int i = 0; i < count; i++) {
        if (IsDelimiterByte(bytes[i]))
            return true;
    }
    return false;
}

int CountQuotes(const char* bytes, int count) {
    int quotes = 0;
    for (int i = 0; i < count; i++)
        quotes += bytes[i] == '"';
    return quotes;
}

} // namespace

bool WriteUtf8ByteOrderMark(OutputFile& file) {
    static const unsigned char kMark[3] = {0xEF, 0xBB, 0xBF};
    return WriteOutputBytes(file, kMark, 3);
}

bool WriteUtf8Text(OutputFile& file, const wchar_t* text, int count) {
    bool ok = true;
    while (count > 0) {
        int units = count < kUtf8ChunkUnits ? count : kUtf8ChunkUnits;
        // A pair converted in two chunks would become two replacement characters.
        if (units < count && CutSplitsPair(text, units))
            units--;
        char bytes[kUtf8ChunkBytes];
        int written = WideCharToMultiByte(CP_UTF8, 0, text, units, bytes, kUtf8ChunkBytes, nullptr, nullptr);
        ok = WriteOutputBytes(file, bytes, written > 0 ? written : 0);
        text += units;
        count -= units;
    }
    return ok;
}

// The quoting is decided on the converted bytes, not on the text: the system's best fit turns
// characters such as the full-width comma U+FF0C into "," and U+FF02, U+02BA or U+030E into a
// double quote, which would otherwise land bare inside a field.
bool WriteAnsiField(OutputFile& file, const wchar_t* text) {
    char bytes[kAnsiPieceSize];
    int length = ConvertToAnsi(text, bytes, kMaxAnsiPieceBytes);
    if (!HoldsDelimiterByte(bytes, length))
        return WriteOutputBytes(file, bytes, length);
    // Both quotes and every doubled one must fit in the piece too. A shorter part of the text
    // then does: one that leaves room for as many doubled quotes as this part holds (it holds no
    // more), or one of half the room, which fits even if it were all double quotes.
    int quotes = CountQuotes(bytes, length);
    if (length + quotes + 2 > kMaxAnsiPieceBytes) {
        int room = kMaxAnsiPieceBytes - 2;
        length = ConvertToAnsi(text, bytes, room - quotes > room / 2 ? room - quotes : room / 2);
    }
    char quoted[kAnsiPieceSize];
    int used = 0;
    quoted[used++] = '"';
    for (int i = 0; i < length; i++) {
        int size = bytes[i] == '"' ? 2 : 1;
        if (used + size > kMaxAnsiPieceBytes - 1)
            break;
        quoted[used++] = bytes[i];
        if (size == 2)
            quoted[used++] = '"';
    }
    quoted[used++] = '"';
    return WriteOutputBytes(file, quoted, used);
}

// UTF-8 has no best fit: the text holds a delimiter exactly where its bytes do.
bool WriteUtf8Field(OutputFile& file, const wchar_t* text) {
    const wchar_t* c = text;
    bool quote = false;
    for (; *c; c++)
        quote = quote || IsDelimiter(*c);
    int length = static_cast<int>(c - text);
    if (!quote)
        return WriteUtf8Text(file, text, length);
    WriteOutputBytes(file, "\"", 1);
    // Written in runs that each end with a double quote, which is then written once more.
    const wchar_t* run = text;
    for (c = text; *c; c++) {
        if (*c == L'"') {
            WriteUtf8Text(file, run, static_cast<int>(c - run + 1));
            WriteOutputBytes(file, "\"", 1);
            run = c + 1;
        }
    }
    WriteUtf8Text(file, run, static_cast<int>(c - run));
    return WriteOutputBytes(file, "\"", 1);
}
