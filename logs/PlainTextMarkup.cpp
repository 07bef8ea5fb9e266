#include "logs/PlainTextMarkup.h"

#include <cstdint>
#include <cwchar>

#include "common/TextBuffer.h"
#include "logs/PlainTextEntities.h"
#include "logs/PlainTextTags.h"

namespace {

enum TagKind {
    kOtherTag,
    kBlockTag,     // starts and ends a line of its own
    kLineBreakTag, // <br>
    kLinkTag,
    kEmoticonTag,
    kImageTag,
    kQuoteTag,       // the old client's quote
    kLegacyQuoteTag, // its text for readers that cannot show quotes
    kStyleTag,
    kScriptTag,
};

struct TagName {
    const wchar_t* name;
    TagKind kind;
};

const TagName kTagNames[] = {
    {L"p", kBlockTag},           {L"div", kBlockTag},        {L"li", kBlockTag},       {L"ul", kBlockTag},
    {L"ol", kBlockTag},          {L"blockquote", kBlockTag}, {L"h1", kBlockTag},       {L"h2", kBlockTag},
    {L"h3", kBlockTag},          {L"h4", kBlockTag},         {L"h5", kBlockTag},       {L"h6", kBlockTag},
    {L"table", kBlockTag},       {L"tr", kBlockTag},         {L"pre", kBlockTag},      {L"hr", kBlockTag},
    {L"br", kLineBreakTag},      {L"a", kLinkTag},           {L"ss", kEmoticonTag},    {L"img", kImageTag},
    {L"quote", kQuoteTag},       {L"legacyquote", kLegacyQuoteTag}, {L"style", kStyleTag},
    {L"script", kScriptTag},
};

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsNameCharacter(wchar_t c) {
    return IsAsciiLetter(c) || (c >= L'0' && c <= L'9') || c == L'_' || c == L'-' || c == L':' || c == L'.';
}

TagKind KindOf(const wchar_t* name, int length) {
    for (const TagName& tag : kTagNames) {
        if (IsName(name, length, tag.name))
            return tag.kind;
    }
    return kOtherTag;
}

bool StartsWith(const wchar_t* at, const wchar_t* end, const wchar_t* text, int length) {
    return end - at >= length && wmemcmp(at, text, static_cast<size_t>(length)) == 0;
}

// Writes into a buffer reserved for the worst case (every unit doubled, as a lone CR or LF
// becomes CR LF, and what each tag adds is shorter than the tag); the limit only guards it.
struct PlainWriter {
    wchar_t* start;
    wchar_t* at;
    wchar_t* limit;
    bool afterCr = false;      // a CR was written as CR LF: its own LF, if next, is already there
    bool breakPending = false; // a block ended or began: the next text goes on a line of its own

    bool AtLineStart() const { return at == start || at[-1] == L'\n'; }

    void Raw(wchar_t c) {
        if (at < limit)
            *at++ = c;
    }

    void Break() {
        Raw(L'\r');
        Raw(L'\n');
    }

    void FlushBreak() {
        if (breakPending && !AtLineStart())
            Break();
        breakPending = false;
    }

    void Put(wchar_t c) {
        if (c == L'\n' && afterCr) {
            afterCr = false;
            return;
        }
        // Spaces and line breaks between blocks are no text of either, as a page shows them.
        if (breakPending && (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'))
            return;
        if (c == L'\r' || c == L'\n') {
            Break();
            afterCr = c == L'\r';
            return;
        }
        FlushBreak();
        afterCr = false;
        Raw(c);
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

    // A space that a reference wrote (&nbsp;) is text even between blocks.
    void PutReferenced(uint32_t code) {
        if (code == L' ') {
            FlushBreak();
            afterCr = false;
            Raw(L' ');
            return;
        }
        PutCode(code);
    }

    // An attribute's value with its references decoded.
    void PutValue(const wchar_t* value, int length) {
        const wchar_t* end = value + length;
        for (const wchar_t* at = value; at < end;) {
            uint32_t code = 0;
            int used = *at == L'&' ? ReadCharacterReference(at + 1, end, code) : 0;
            if (used) {
                PutCode(code);
                at += 1 + used;
            } else {
                Put(*at++);
            }
        }
    }
};

// A link's address written after its text reads the same as the text when it only adds the
// scheme the client put before a typed "www.", or a final slash.
bool SameAddress(const wchar_t* text, int textLength, const wchar_t* address, int addressLength) {
    if (textLength > 0 && text[textLength - 1] == L'/')
        textLength--;
    if (addressLength > 0 && address[addressLength - 1] == L'/')
        addressLength--;
    static const wchar_t* const kSchemes[] = {L"", L"http://", L"https://", L"mailto:"};
    for (const wchar_t* scheme : kSchemes) {
        int length = static_cast<int>(wcslen(scheme));
        if (addressLength == length + textLength && wmemcmp(address, scheme, static_cast<size_t>(length)) == 0 &&
            wmemcmp(address + length, text, static_cast<size_t>(textLength)) == 0)
            return true;
    }
    return false;
}

struct OpenLink {
    bool open = false;
    const wchar_t* address = nullptr; // the raw href value
    int addressLength = 0;
    wchar_t* text = nullptr; // where the link's text starts in the output
};

struct OpenEmoticon {
    bool open = false;
    const wchar_t* type = nullptr;
    int typeLength = 0;
    wchar_t* text = nullptr;
};

struct Renderer {
    const wchar_t* markup;
    const wchar_t* end;
    PlainWriter writer;
    TagEnds tagEnds;
    TextSearch commentEnd = {L"-->", 3, false};
    TextSearch sectionEnd = {L"]]>", 3, false};
    TextSearch styleEnd = {L"</style", 7, true};
    TextSearch scriptEnd = {L"</script", 8, true};
    OpenLink link;
    OpenEmoticon emoticon;
    // The client keeps, inside a quote, the quote's author, time and end mark as legacy text for
    // readers that cannot show quotes; a quote without it gets a line break before the reply.
    bool quoteHasLegacyText = false;

    Renderer(const wchar_t* markup, const wchar_t* end, wchar_t* out, wchar_t* limit)
        : markup(markup), end(end), writer{out, out, limit}, tagEnds(markup, end) {}

    // The address goes in parentheses after the text, unless the text is the address; a link
    // without text shows the address alone.
    void FinishLink() {
        if (!link.open)
            return;
        link.open = false;
        wchar_t* textEnd = writer.at;
        bool hasText = textEnd != link.text;
        if (hasText) {
            writer.Raw(L' ');
            writer.Raw(L'(');
        }
        wchar_t* address = writer.at;
        // One line: a break inside an address is no part of it.
        bool breakPending = writer.breakPending;
        writer.breakPending = false;
        writer.PutValue(link.address, link.addressLength);
        wchar_t* kept = address;
        for (wchar_t* at = address; at < writer.at; at++) {
            if (*at != L'\r' && *at != L'\n')
                *kept++ = *at;
        }
        writer.at = kept;
        writer.breakPending = breakPending;
        writer.afterCr = false;
        int addressLength = static_cast<int>(writer.at - address);
        if (!hasText)
            return;
        writer.Raw(L')');
        if (addressLength == 0 ||
            SameAddress(link.text, static_cast<int>(textEnd - link.text), address, addressLength))
            writer.at = textEnd;
    }

    void PutEmoticonType(const wchar_t* type, int length) {
        if (length <= 0)
            return;
        writer.Put(L'(');
        writer.PutValue(type, length);
        writer.Put(L')');
    }

    void FinishEmoticon() {
        if (emoticon.open && writer.at == emoticon.text)
            PutEmoticonType(emoticon.type, emoticon.typeLength);
        emoticon.open = false;
    }

    // The tag whose name starts at name and that close (its ">") ends; returns where reading
    // goes on.
    const wchar_t* OnTag(const wchar_t* name, bool closing, const wchar_t* close) {
        int nameLength = 0;
        while (name + nameLength < close && IsNameCharacter(name[nameLength]))
            nameLength++;
        bool selfClosing = close[-1] == L'/';
        const wchar_t* attributes = name + nameLength;
        const wchar_t* attributesEnd = selfClosing && close - 1 >= attributes ? close - 1 : close;
        const wchar_t* value = nullptr;
        int valueLength = 0;
        switch (KindOf(name, nameLength)) {
        case kBlockTag:
            writer.breakPending = true;
            break;
        case kLineBreakTag:
            writer.FlushBreak();
            writer.Break();
            writer.breakPending = false;
            writer.afterCr = false;
            break;
        case kLinkTag:
            FinishLink();
            if (!closing && FindAttribute(attributes, attributesEnd, L"href", value, valueLength) &&
                valueLength > 0) {
                writer.FlushBreak();
                link = {true, value, valueLength, writer.at};
                if (selfClosing)
                    FinishLink();
            }
            break;
        case kEmoticonTag:
            FinishEmoticon();
            if (!closing && FindAttribute(attributes, attributesEnd, L"type", value, valueLength)) {
                emoticon = {true, value, valueLength, writer.at};
                if (selfClosing)
                    FinishEmoticon();
            }
            break;
        case kImageTag:
            // Pictures are files of their own; an emoji drawn as a picture carries its character.
            if (!closing && FindAttribute(attributes, attributesEnd, L"alt", value, valueLength))
                writer.PutValue(value, valueLength);
            break;
        case kQuoteTag:
            if (!closing && !selfClosing)
                quoteHasLegacyText = false;
            else if (closing && !quoteHasLegacyText)
                writer.breakPending = true;
            break;
        case kLegacyQuoteTag:
            quoteHasLegacyText = true;
            break;
        case kStyleTag:
        case kScriptTag:
            // Their content is no text. Without its end tag it is shown: nothing of a message is
            // lost to markup that cannot be read.
            if (!closing && !selfClosing) {
                TextSearch& search = KindOf(name, nameLength) == kStyleTag ? styleEnd : scriptEnd;
                if (const wchar_t* contentEnd = search.Find(close + 1, end))
                    return contentEnd;
            }
            break;
        case kOtherTag:
            break;
        }
        return close + 1;
    }

    // Reads the markup at "<": a comment, a section or a tag. Null when none can be read there.
    const wchar_t* OnAngle(const wchar_t* at) {
        if (StartsWith(at, end, L"<!--", 4)) {
            if (const wchar_t* stop = commentEnd.Find(at + 4, end))
                return stop + 3;
        }
        if (StartsWith(at, end, L"<![CDATA[", 9)) {
            const wchar_t* content = at + 9;
            if (const wchar_t* stop = sectionEnd.Find(content, end)) {
                for (const wchar_t* c = content; c < stop; c++)
                    writer.Put(*c);
                return stop + 3;
            }
        }
        const wchar_t* name = at + 1;
        bool closing = name < end && *name == L'/';
        if (closing)
            name++;
        bool tagStart = name < end && (IsAsciiLetter(*name) || (!closing && (*name == L'!' || *name == L'?')));
        const wchar_t* close = tagStart ? tagEnds.Find(name) : nullptr;
        return close ? OnTag(name, closing, close) : nullptr;
    }

    bool Run() {
        for (const wchar_t* at = markup; at < end;) {
            if (*at == L'&') {
                uint32_t code = 0;
                if (int used = ReadCharacterReference(at + 1, end, code)) {
                    writer.PutReferenced(code);
                    at += 1 + used;
                    continue;
                }
            } else if (*at == L'<') {
                if (const wchar_t* next = OnAngle(at)) {
                    at = next;
                    continue;
                }
                if (tagEnds.failed)
                    return false;
            }
            writer.Put(*at++);
        }
        FinishLink();
        FinishEmoticon();
        return true;
    }
};

} // namespace

bool AppendRenderedMarkup(const wchar_t* markup, int length, TextBuffer& out) {
    int start = out.Length();
    if (!out.Reserve(start + 2 * length + 2))
        return false;
    wchar_t* text = out.text + start;
    Renderer renderer(markup, markup + length, text, out.text + out.capacity - 1);
    if (!renderer.Run()) {
        out.text[start] = L'\0';
        out.length = start;
        return false;
    }
    *renderer.writer.at = L'\0';
    out.length = static_cast<int>(renderer.writer.at - out.text);
    out.lengthTracked = true;
    return true;
}
