#include "export/ExportCells.h"

#include <cstdint>

#include "common/SurrogatePairs.h"

const wchar_t* GetExportCellText(ReportListView& list, ReportItem* item, int column) {
    TextBuffer& scratch = list.textBuffers[0];
    if (!scratch.Reserve(list.GetTextBufferSize()))
        return L"";
    scratch.text[0] = L'\0';
    const wchar_t* text = item->GetCellText(column, scratch.text);
    return text ? text : L"";
}

namespace {

constexpr wchar_t kReplacementCharacter[] = L"\xFFFD";

bool IsXmlControl(wchar_t c) {
    return c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r';
}

bool IsSurrogateOrNonCharacter(wchar_t c) {
    return IsHighSurrogate(c) || IsLowSurrogate(c) || c >= 0xFFFE;
}

} // namespace

bool ReplaceCharacters(const wchar_t* text, const CharacterEntity* table, int count, TextBuffer& out,
                       bool xmlCharactersOnly) {
    ClearText(out);
    if (!out.Reserve(0))
        return false;
    // A bit per character below 256 that the table names (or that XML cannot hold), so the common
    // character is passed over with one test instead of a walk through the table.
    uint32_t named[8] = {};
    bool namesWide = false;
    for (int i = 0; i < count; i++) {
        if (table[i].character < 256)
            named[table[i].character >> 5] |= 1u << (table[i].character & 31);
        else
            namesWide = true;
    }
    if (xmlCharactersOnly) {
        for (wchar_t c = 1; c < 0x20; c++) {
            if (IsXmlControl(c))
                named[0] |= 1u << c;
        }
    }
    const wchar_t* run = text; // characters kept as they are, appended in one go
    const wchar_t* c = text;
    for (; *c; c++) {
        const wchar_t* replacement = nullptr;
        if (*c < 256) {
            if (!(named[*c >> 5] & (1u << (*c & 31))))
                continue;
        } else if (xmlCharactersOnly && IsSurrogateOrNonCharacter(*c)) {
            // A whole surrogate pair is one character and stays.
            if (IsHighSurrogate(*c) && IsLowSurrogate(c[1])) {
                c++;
                continue;
            }
            replacement = kReplacementCharacter;
        } else if (!namesWide) {
            continue;
        }
        if (!replacement) {
            int i = 0;
            while (i < count && table[i].character != *c)
                i++;
            if (i < count)
                replacement = table[i].replacement;
            else if (xmlCharactersOnly && IsXmlControl(*c))
                replacement = kReplacementCharacter;
            else
                continue;
        }
        if (!out.Append(run, static_cast<int>(c - run)) || !out.Append(replacement))
            return false;
        run = c + 1;
    }
    return out.Append(run, static_cast<int>(c - run));
}
