// Reading the tags of chat markup and HTML for the plain-text renderer, so that a whole text is
// read in time linear in its length whatever it holds: a tag, comment or section that is never
// closed costs one look to the end of the text for the whole text, not one per "<".
#pragma once

// Finds the ">" that closes tags, outside quoted attribute values (a quote opens a value only
// right after "=", as HTML reads it, so "it's" in an unquoted value is text). The first tag
// that finds no close makes a table of every later answer in one pass from the end.
struct TagEnds {
    const wchar_t* text;
    const wchar_t* end;
    const wchar_t* tableStart = nullptr;
    int* table = nullptr; // per unit from tableStart: offset of the closing ">" from text, or -1
    bool failed = false;  // the table could not be made

    TagEnds(const wchar_t* text, const wchar_t* end) : text(text), end(end) {}
    ~TagEnds();
    TagEnds(const TagEnds&) = delete;
    TagEnds& operator=(const TagEnds&) = delete;

    // The ">" closing a tag whose name starts at from; null when the text ends first (or, with
    // failed set, when no memory was left to read on).
    const wchar_t* Find(const wchar_t* from);
};

// Finds a fixed text (the end of a comment, of a section, of a style or script element) from
// positions that only grow: an earlier answer, or knowing that there is none, is reused.
struct TextSearch {
    const wchar_t* pattern;
    int length;
    bool anyCase;
    const wchar_t* found = nullptr;
    bool none = false;

    const wchar_t* Find(const wchar_t* from, const wchar_t* end);
};

// A tag name or attribute name compared to a lower-case name without regard to ASCII case.
bool IsName(const wchar_t* name, int length, const wchar_t* lowerName);

// The raw value of the named attribute between a tag's name and its ">" (quotes removed,
// references still in it); false when the tag has no such attribute.
bool FindAttribute(const wchar_t* attributes, const wchar_t* close, const wchar_t* lowerName,
                   const wchar_t*& value, int& length);
