#include "logs/PlainTextFiles.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "common/TextBuffer.h"
#include "logs/ExportContent.h"
#include "logs/PlainTextMarkup.h"
#include "logs/PlainTextTags.h"

namespace {

bool IsNameCharacter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           c == L'-' || c == L':' || c == L'.';
}

bool StartsWithTag(const wchar_t* text, const wchar_t* end, const wchar_t* lowerName) {
    while (text < end && (*text == L' ' || *text == L'\t' || *text == L'\r' || *text == L'\n'))
        text++;
    if (text >= end || *text != L'<')
        return false;
    text++;
    int length = 0;
    while (text + length < end && IsNameCharacter(text[length]))
        length++;
    return IsName(text, length, lowerName);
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
    if (found.count == 0) {
        CutTo(out, start);
        if (uriObject)
            return AppendTitleName(markup, end, out);
    }
    return found.count;
}
