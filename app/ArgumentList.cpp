#include "app/ArgumentList.h"

#include "common/TextBuffer.h"

#include <windows.h>

namespace {

// The switches are recognised whatever their letter case; an ordinal comparison keeps the
// user's locale from making two different texts equal.
bool EqualIgnoringCase(const wchar_t* a, const wchar_t* b) {
    return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

void AddArgument(ArgumentList& list, TextBuffer& current) {
    if (list.strings.Append(current.text ? current.text : L"", current.Length()) >= 0)
        list.count = list.strings.count;
    if (current.text) {
        current.text[0] = L'\0';
        current.length = 0;
        current.lengthTracked = true;
    }
}

} // namespace

int ArgumentList::FindArgument(const wchar_t* text) const {
    if (!text)
        return -1;
    for (int i = 0; i < count; ++i) {
        const wchar_t* argument = strings.Get(i);
        if (argument && EqualIgnoringCase(argument, text))
            return i;
    }
    return -1;
}

const wchar_t* ArgumentList::GetArgument(int position) const {
    const wchar_t* argument = position >= 0 && position < count ? strings.Get(position) : nullptr;
    return argument ? argument : L"";
}

void ArgumentList::Free() {
    strings.Clear();
    count = 0;
}

void ParseArguments(ArgumentList& list, const wchar_t* commandLine) {
    list.Free();
    if (!commandLine)
        return;
    TextBuffer current;
    bool insideQuotes = false;
    bool insideArgument = false;
    for (const wchar_t* p = commandLine; *p; ++p) {
        wchar_t c = *p;
        if (c == L' ' && !insideQuotes) {
            // An argument that was opened is kept even when empty: "" alone is an argument.
            if (insideArgument)
                AddArgument(list, current);
            insideArgument = false;
            continue;
        }
        if (c == L'"') {
            insideQuotes = !insideQuotes;
            insideArgument = true;
            continue;
        }
        insideArgument = true;
        // A quoted argument written as " /stext" is the switch itself.
        if (c == L' ' && current.Length() == 0)
            continue;
        current.Append(&c, 1);
    }
    if (insideArgument && current.Length() > 0)
        AddArgument(list, current);
    current.Free();
}

// The entry parses the line once and owns the list; the settings exchange and the export read
// it from far below the entry, so it is reachable program-wide rather than passed down.
static const ArgumentList* programArguments;

const ArgumentList* GetProgramArguments() {
    return programArguments;
}

void SetProgramArguments(const ArgumentList* list) {
    programArguments = list;
}
