// The text a reader sees in chat markup, the old client's and the HTML of newer ones alike (one
// conversation mixes them): tags go and their text stays; paragraphs, divisions, list items and
// <br> give line breaks; a link keeps its address when its text is another; an emoticon without
// text shows its type; references are decoded; comments, style and script are no text.
#pragma once

struct TextBuffer;

// Appends the rendered text with CR LF line breaks; false when out cannot grow. Markup that
// cannot be read (a stray "<", a tag, comment or section that is never closed, an unknown
// entity) is kept as it is. Linear in length, whatever the markup holds.
bool AppendRenderedMarkup(const wchar_t* markup, int length, TextBuffer& out);
