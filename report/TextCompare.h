// Text comparisons of the report list that ignore letter case: only A-Z are folded to a-z, so
// every other character compares by its code unit, whatever the user's locale.
#pragma once

// Negative, 0 or positive by the first differing unit; a text that ends first is the smaller.
int CompareAsciiNoCase(const wchar_t* a, const wchar_t* b);
// Whether the two texts are equal, exactly or with A-Z folded.
bool TextEquals(const wchar_t* a, const wchar_t* b, bool matchCase);
// Whether needle occurs anywhere in haystack, exactly or with A-Z folded.
bool TextContains(const wchar_t* haystack, const wchar_t* needle, bool matchCase);
