#include "logs/PlainText.h"

#include <windows.h>

#include <cstdlib>

#include "common/SurrogatePairs.h"
#include "common/TextBuffer.h"
#include "logs/ExportContent.h"

namespace {

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsNameCharacter(wchar_t c) {
    return IsAsciiLetter(c) || (c >= L'0' && c <= L'9') || c == L'_' || c == L'-' || c == L':' || c == L'.';
}

bool SameName(const wchar_t* name, int length, const wchar_t* wanted) {
    int i = 0;
    for (; i < length && wanted[i]; i++) {
        if (name[i] != wanted[i])
            return false;
    }
    return i == length && !wanted[i];
}

// Writes into a buffer reserved for the worst case: every unit doubled (a lone CR or LF becomes
// CR LF) plus one added break.
struct PlainWriter {
    wchar_t* at;
    bool afterCr = false;      // a CR was written as CR LF: its own LF, if next, is already there
    bool breakPending = false; // a quote ended that the reply must not run into

    void Put(wchar_t c) {
        if (c == L'\n' && afterCr) {
            afterCr = false;
            return;
        }
        if (c == L'\r' || c == L'\n') {
            *at++ = L'\r';
            *at++ = L'\n';
            afterCr = c == L'\r';
            breakPending = false;
            return;
        }
        if (breakPending) {
            *at++ = L'\r';
            *at++ = L'\n';
            breakPending = false;
        }
        afterCr = false;
        *at++ = c;
    }

    void PutCode(uint32_t code) {
        if (code < 0x10000) {
            Put(static_cast<wchar_t>(code));
            return;
        }
        code -= 0x10000;
        Put(static_cast<wchar_t>(0xD800 + (code >> 10)));
        Put(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
    }
};

struct NamedEntity {
    const wchar_t* name; // with its ";"
    int length;
    wchar_t value;
};

const NamedEntity kNamedEntities[] = {
    {L"amp;", 4, L'&'}, {L"lt;", 3, L'<'}, {L"gt;", 3, L'>'}, {L"quot;", 5, L'"'}, {L"apos;", 5, L'\''},
};

constexpr int kMaxReferenceDigits = 8;

int DigitValue(wchar_t c, bool hex) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (hex && c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (hex && c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// The reference after an "&" at text: how many units it takes (0 when it is none) and its code.
int ReadReference(const wchar_t* text, const wchar_t* end, uint32_t& code) {
    for (const NamedEntity& entity : kNamedEntities) {
        if (end - text >= entity.length &&
            wcsncmp(text, entity.name, static_cast<size_t>(entity.length)) == 0) {
            code = entity.value;
            return entity.length;
        }
    }
    if (text >= end || *text != L'#')
        return 0;
    const wchar_t* at = text + 1;
    bool hex = at < end && (*at == L'x' || *at == L'X');
    if (hex)
        at++;
    const wchar_t* digits = at;
    code = 0;
    for (int digit; at < end && at - digits < kMaxReferenceDigits && (digit = DigitValue(*at, hex)) >= 0;
         at++)
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    // A reference to no character (0, half of a surrogate pair, beyond Unicode) stays text.
    if (at == digits || at >= end || *at != L';' || code == 0 || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return static_cast<int>(at + 1 - text);
}

// The '>' that closes the tag opened at tag, outside quoted attribute values; null when the text
// ends first.
const wchar_t* TagClose(const wchar_t* tag, const wchar_t* end) {
    wchar_t quote = 0;
    for (const wchar_t* at = tag; at < end; at++) {
        if (quote) {
            if (*at == quote)
                quote = 0;
        } else if (*at == L'"' || *at == L'\'') {
            quote = *at;
        } else if (*at == L'>') {
            return at;
        }
    }
    return nullptr;
}

bool StartsWithTag(const wchar_t* text, const wchar_t* end, const wchar_t* name) {
    while (text < end && (*text == L' ' || *text == L'\t' || *text == L'\r' || *text == L'\n'))
        text++;
    if (text >= end || *text != L'<')
        return false;
    text++;
    int length = 0;
    while (text + length < end && IsNameCharacter(text[length]))
        length++;
    return SameName(text, length, name);
}

struct FoundNames {
    TextBuffer* out;
    int count;
    bool ok;
};

void AppendFileName(const ExportFile& file, void* context) {
    auto* found = static_cast<FoundNames*>(context);
    if (!file.hasName || !file.name[0] || !found->ok)
        return;
    wchar_t name[kFileNameCapacity];
    int units = MultiByteToWideChar(CP_UTF8, 0, file.name, -1, name, static_cast<int>(kFileNameCapacity));
    if (units <= 1)
        return;
    // One file per line, as the client shows one card per file.
    if (found->count > 0)
        found->ok = found->out->Append(L"\r\n", 2);
    found->ok = found->ok && found->out->Append(name, units - 1);
    found->count++;
}

// A file message's names, one per line. 0 when the markup is no file message or names none: it is
// then rendered as any other text. -1 when out cannot grow.
int AppendFileNames(const wchar_t* markup, int length, TextBuffer& out) {
    const wchar_t* end = markup + length;
    if (!StartsWithTag(markup, end, L"URIObject") && !StartsWithTag(markup, end, L"files"))
        return 0;
    int bytes = WideCharToMultiByte(CP_UTF8, 0, markup, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return 0;
    auto* utf8 = static_cast<char*>(std::malloc(static_cast<size_t>(bytes) + 1));
    if (!utf8)
        return -1;
    WideCharToMultiByte(CP_UTF8, 0, markup, length, utf8, bytes, nullptr, nullptr);
    utf8[bytes] = 0;
    int start = out.Length();
    FoundNames found = {&out, 0, true};
    ForEachExportFile(utf8, AppendFileName, &found);
    std::free(utf8);
    if (!found.ok)
        return -1;
    if (found.count == 0 && out.text) {
        out.text[start] = L'\0';
        out.length = start;
    }
    return found.count;
}

} // namespace

bool IsPlainAlready(const wchar_t* markup, int length) {
    for (int i = 0; i < length; i++) {
        wchar_t c = markup[i];
        if (c == L'<' || c == L'&' || c == L'\r' || c == L'\n')
            return false;
    }
    return true;
}

bool AppendPlainText(const wchar_t* markup, int length, TextBuffer& out) {
    int names = AppendFileNames(markup, length, out);
    if (names != 0)
        return names > 0;

    int start = out.Length();
    if (!out.Reserve(start + 2 * length + 2))
        return false;
    PlainWriter writer{out.text + start};
    const wchar_t* end = markup + length;
    // The client keeps, inside a quote, the quote's author, time and end mark as legacy text for
    // readers that cannot show quotes; a quote without it gets a line break before the reply.
    bool quoteHasLegacyText = false;
    for (const wchar_t* at = markup; at < end;) {
        if (*at == L'&') {
            uint32_t code = 0;
            int used = ReadReference(at + 1, end, code);
            if (used) {
                writer.PutCode(code);
                at += 1 + used;
                continue;
            }
        } else if (*at == L'<') {
            const wchar_t* name = at + 1;
            bool closing = name < end && *name == L'/';
            if (closing)
                name++;
            bool tagStart =
                name < end && (IsAsciiLetter(*name) || (!closing && (*name == L'!' || *name == L'?')));
            const wchar_t* close = tagStart ? TagClose(name, end) : nullptr;
            if (close) {
                int nameLength = 0;
                while (name + nameLength < close && IsNameCharacter(name[nameLength]))
                    nameLength++;
                bool selfClosing = close[-1] == L'/';
                if (SameName(name, nameLength, L"legacyquote"))
                    quoteHasLegacyText = true;
                else if (SameName(name, nameLength, L"quote") && !closing && !selfClosing)
                    quoteHasLegacyText = false;
                else if (SameName(name, nameLength, L"quote") && closing && !quoteHasLegacyText)
                    writer.breakPending = true;
                at = close + 1;
                continue;
            }
        }
        writer.Put(*at++);
    }
    *writer.at = L'\0';
    out.length = static_cast<int>(writer.at - out.text);
    out.lengthTracked = true;
    return true;
}

bool HasLineBreak(const wchar_t* text, int length) {
    for (int i = 0; i < length; i++) {
        if (text[i] == L'\r' || text[i] == L'\n')
            return true;
    }
    return false;
}

const wchar_t* CopyListText(const wchar_t* text, wchar_t* buffer, int capacity) {
    int length = 0;
    const wchar_t* at = text;
    for (; *at && length + 1 < capacity; at++) {
        if (*at == L'\r' || *at == L'\n') {
            buffer[length++] = kLineBreakMark;
            if (at[0] == L'\r' && at[1] == L'\n')
                at++;
        } else {
            buffer[length++] = *at;
        }
    }
    // Cut before a pair that does not fit whole.
    if (*at && length > 0 && IsHighSurrogate(buffer[length - 1]))
        length--;
    buffer[length] = L'\0';
    return buffer;
}
