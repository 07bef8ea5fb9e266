#include "logs/PlainTextFiles.h"

#include <cstdint>
#include <cwchar>

#include "common/TextBuffer.h"
#include "logs/PlainTextEntities.h"
#include "logs/PlainTextMarkup.h"
#include "logs/PlainTextTags.h"

namespace {

bool IsNameCharacter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           c == L'-' || c == L':' || c == L'.';
}

int NameLength(const wchar_t* name, const wchar_t* end) {
    int length = 0;
    while (name + length < end && IsNameCharacter(name[length]))
        length++;
    return length;
}

bool StartsWithTag(const wchar_t* text, const wchar_t* end, const wchar_t* lowerName) {
    while (text < end && (*text == L' ' || *text == L'\t' || *text == L'\r' || *text == L'\n'))
        text++;
    if (text >= end || *text != L'<')
        return false;
    text++;
    return IsName(text, NameLength(text, end), lowerName);
}

// Appends a name with its references decoded, on a line of its own after the names before it.
bool AppendName(const wchar_t* name, int length, int& count, TextBuffer& out) {
    if (length <= 0)
        return true;
    int start = out.Length();
    if (!out.Reserve(start + length + 2))
        return false;
    wchar_t* at = out.text + start;
    // One file per line, as the client shows one card per file.
    if (count > 0) {
        *at++ = L'\r';
        *at++ = L'\n';
    }
    const wchar_t* end = name + length;
    for (const wchar_t* c = name; c < end;) {
        uint32_t code = 0;
        int used = *c == L'&' ? ReadCharacterReference(c + 1, end, code) : 0;
        if (!used) {
            *at++ = *c++;
            continue;
        }
        c += 1 + used;
        if (code < 0x10000) {
            *at++ = static_cast<wchar_t>(code);
        } else {
            *at++ = static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            *at++ = static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    *at = L'\0';
    out.length = static_cast<int>(at - out.text);
    out.lengthTracked = true;
    count++;
    return true;
}

// The names a file message gives, read in one pass over its tags: an object's
// <OriginalName v="…"/> (or a photo's <meta originalName="…"/>), or the text of each
// <file …>name</file> of a list. Each tag is read once, so hostile lists (thousands of <file
// elements that never close) stay linear. -1 when out cannot grow.
int AppendNamedFiles(const wchar_t* markup, const wchar_t* end, bool uriObject, TextBuffer& out) {
    TagEnds tagEnds(markup, end);
    const wchar_t* metaName = nullptr;
    int metaNameLength = 0;
    int count = 0;
    for (const wchar_t* at = markup; at < end; at++) {
        if (*at != L'<' || at + 1 >= end || !IsNameCharacter(at[1]))
            continue;
        const wchar_t* name = at + 1;
        const wchar_t* close = tagEnds.Find(name);
        if (!close) {
            if (tagEnds.failed)
                return -1;
            continue;
        }
        int nameLength = NameLength(name, close);
        const wchar_t* attributes = name + nameLength;
        bool selfClosing = close[-1] == L'/';
        const wchar_t* attributesEnd = selfClosing && close - 1 >= attributes ? close - 1 : close;
        const wchar_t* value = nullptr;
        int valueLength = 0;
        if (uriObject && IsName(name, nameLength, L"originalname")) {
            if (FindAttribute(attributes, attributesEnd, L"v", value, valueLength))
                return AppendName(value, valueLength, count, out) ? count : -1;
        } else if (uriObject && !metaName && IsName(name, nameLength, L"meta")) {
            if (FindAttribute(attributes, attributesEnd, L"originalname", value, valueLength) && valueLength > 0) {
                metaName = value;
                metaNameLength = valueLength;
            }
        } else if (!uriObject && IsName(name, nameLength, L"file") && !selfClosing) {
            // A name is escaped text: it ends at the next tag, its own end or another's.
            const wchar_t* text = close + 1;
            const wchar_t* textEnd = text;
            while (textEnd < end && *textEnd != L'<')
                textEnd++;
            if (!AppendName(text, static_cast<int>(textEnd - text), count, out))
                return -1;
        }
        at = close;
    }
    if (metaName && !AppendName(metaName, metaNameLength, count, out))
        return -1;
    return count;
}

void CutTo(TextBuffer& out, int length) {
    if (out.text) {
        out.text[length] = L'\0';
        out.length = length;
        out.lengthTracked = true;
    }
}

// A message of a video or other file whose description was lost keeps only its title, which the
// client labels: <Title>Title: holiday.mp4</Title>. The label is the client's, the rest the name.
int AppendTitleName(const wchar_t* markup, const wchar_t* end, TextBuffer& out) {
    TextSearch open = {L"<title>", 7, true};
    TextSearch close = {L"</title>", 8, true};
    const wchar_t* title = open.Find(markup, end);
    const wchar_t* titleEnd = title ? close.Find(title + 7, end) : nullptr;
    if (!titleEnd)
        return 0;
    int start = out.Length();
    if (!AppendRenderedMarkup(title + 7, static_cast<int>(titleEnd - title - 7), out))
        return -1;
    wchar_t* name = out.text ? out.text + start : nullptr;
    int length = out.Length() - start;
    static const wchar_t kLabel[] = L"Title:";
    constexpr int kLabelLength = 6;
    int skip = 0;
    if (length >= kLabelLength && wcsncmp(name, kLabel, kLabelLength) == 0)
        skip = kLabelLength;
    while (skip < length && (name[skip] == L' ' || name[skip] == L'\r' || name[skip] == L'\n'))
        skip++;
    while (length > skip && (name[length - 1] == L' ' || name[length - 1] == L'\r' || name[length - 1] == L'\n'))
        length--;
    if (length <= skip) {
        CutTo(out, start);
        return 0;
    }
    wmemmove(name, name + skip, static_cast<size_t>(length - skip));
    CutTo(out, start + length - skip);
    return 1;
}

} // namespace

int AppendFileMessageNames(const wchar_t* markup, int length, TextBuffer& out) {
    const wchar_t* end = markup + length;
    bool uriObject = StartsWithTag(markup, end, L"uriobject");
    if (!uriObject && !StartsWithTag(markup, end, L"files"))
        return 0;
    int start = out.Length();
    int count = AppendNamedFiles(markup, end, uriObject, out);
    if (count < 0) {
        CutTo(out, start);
        return -1;
    }
    if (count == 0 && uriObject)
        return AppendTitleName(markup, end, out);
    return count;
}
