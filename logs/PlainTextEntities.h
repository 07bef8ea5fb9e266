// Character references of chat markup and of HTML messages: numeric ones and the named entities
// that messages use in practice (the XML five, the Latin-1 names and the common typographic ones).
// Used by the plain-text renderer for text and for attribute values.
#pragma once

#include <cstdint>

// The reference after an "&" at text: how many units it takes with its ";" (0 when it is none)
// and the character it stands for. Names are matched with their case, as HTML does; a reference
// to no character (0, half of a surrogate pair, beyond Unicode) is none. Looks at most a few
// units ahead, so a text of many "&" stays linear.
int ReadCharacterReference(const wchar_t* text, const wchar_t* end, uint32_t& code);
