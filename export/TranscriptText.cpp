#include "export/TranscriptText.h"

#include <windows.h>

#include <cstring>

#include "common/SurrogatePairs.h"

namespace {

struct Line {
    const char* start;
    int length;
};

// The next line of bytes from at (CR LF, LF or CR ended); false at the end.
bool NextLine(const char* bytes, uint32_t size, uint32_t& at, Line& line) {
    if (at >= size)
        return false;
    uint32_t end = at;
    while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
        end++;
    line.start = bytes + at;
    line.length = static_cast<int>(end - at);
    if (end < size && bytes[end] == '\r')
        end++;
    if (end < size && bytes[end] == '\n')
        end++;
    at = end;
    return true;
}

bool StartsWith(const Line& line, const char* word) {
    int length = static_cast<int>(std::strlen(word));
    return line.length >= length && std::memcmp(line.start, word, static_cast<size_t>(length)) == 0;
}

bool HasTiming(const Line& line) {
    for (int i = 0; i + 2 < line.length; i++) {
        if (line.start[i] == '-' && line.start[i + 1] == '-' && line.start[i + 2] == '>')
            return true;
    }
    return false;
}

// The cue text without its <v Speaker>, <i>, <c.class> and timestamp tags, and with the
// character references WebVTT allows decoded.
bool AppendCueText(const Line& line, TextBuffer& out) {
    static const struct {
        const char* name;
        wchar_t character;
    } kReferences[] = {{"&amp;", L'&'}, {"&lt;", L'<'}, {"&gt;", L'>'}, {"&nbsp;", 0x00A0},
                       {"&lrm;", 0x200E}, {"&rlm;", 0x200F}};
    char plain[1024];
    int used = 0;
    bool ok = true;
    auto flush = [&]() {
        if (used == 0)
            return;
        wchar_t wide[1024];
        int count = MultiByteToWideChar(CP_UTF8, 0, plain, used, wide, 1024);
        ok = ok && out.Append(wide, count);
        used = 0;
    };
    for (int i = 0; i < line.length && ok;) {
        char c = line.start[i];
        if (c == '<') {
            while (i < line.length && line.start[i] != '>')
                i++;
            i++;
            continue;
        }
        if (c == '&') {
            bool found = false;
            for (const auto& reference : kReferences) {
                int length = static_cast<int>(std::strlen(reference.name));
                if (line.length - i >= length && std::memcmp(line.start + i, reference.name, length) == 0) {
                    flush();
                    ok = ok && out.Append(&reference.character, 1);
                    i += length;
                    found = true;
                    break;
                }
            }
            if (found)
                continue;
        }
        // A full piece ends where a character starts, so no character is split between two.
        if (used >= static_cast<int>(sizeof(plain)) - 4 && (static_cast<unsigned char>(c) & 0xC0) != 0x80)
            flush();
        plain[used++] = c;
        i++;
    }
    flush();
    return ok;
}

} // namespace

bool TranscriptText(const char* bytes, uint32_t size, TextBuffer& out) {
    ClearText(out);
    bool ok = out.Reserve(0);
    uint32_t at = 0;
    // A UTF-8 byte-order mark may start the file.
    if (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0)
        at = 3;
    Line line;
    bool inHeader = true; // "WEBVTT" and what follows it up to the first blank line
    bool inCue = false;
    bool cueHasText = false;
    bool skipBlock = false; // NOTE, STYLE, REGION
    while (ok && NextLine(bytes, size, at, line)) {
        if (line.length == 0) {
            inHeader = false;
            inCue = false;
            skipBlock = false;
            continue;
        }
        if (inHeader || skipBlock)
            continue;
        if (!inCue) {
            if (StartsWith(line, "NOTE") || StartsWith(line, "STYLE") || StartsWith(line, "REGION")) {
                skipBlock = true;
            } else if (HasTiming(line)) {
                inCue = true;
                cueHasText = false;
            }
            continue; // a cue's identifier, or its timing line
        }
        if (out.Length() > 0)
            ok = out.Append(cueHasText ? L" " : L"\n");
        cueHasText = true;
        ok = ok && AppendCueText(line, out);
        if (out.Length() > kTranscriptLimit) {
            int cut = CutSplitsPair(out.text, kTranscriptLimit) ? kTranscriptLimit - 1 : kTranscriptLimit;
            out.length = cut;
            out.text[cut] = L'\0';
            return out.Append(L"\u2026");
        }
    }
    return ok;
}
