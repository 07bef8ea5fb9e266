// The text a reader sees in a chat message's stored markup, the old client's and the HTML of newer
// ones: tags go and their text stays, paragraphs and breaks become lines, links keep an address
// that their text does not show, references are decoded, a file message gives its file names, and
// every line break becomes CR LF. Pure functions over UTF-16 texts, linear in their length.
#pragma once

struct TextBuffer;

// True when the markup holds nothing to render (no tag, reference or line break), so that its
// plain text is the markup itself.
bool IsPlainAlready(const wchar_t* markup, int length);
// Appends the plain text of markup to out; false when out cannot grow. What cannot be read as
// markup (a stray "<", an unterminated tag, an unknown entity) is kept as it is.
bool AppendPlainText(const wchar_t* markup, int length, TextBuffer& out);
// A list cell cannot show a line break: each CR LF of a plain text becomes one visible mark.
constexpr wchar_t kLineBreakMark = 0x21B5; // DOWNWARDS ARROW WITH CORNER LEFTWARDS
// Whether the text holds a line break that a list cell would show as a mark.
bool HasLineBreak(const wchar_t* text, int length);
// Copies text into buffer with each line break (CR LF, or a lone CR or LF) replaced by
// kLineBreakMark, cut to capacity - 1 characters without splitting a surrogate pair (a list cell
// shows no more); returns buffer.
const wchar_t* CopyListText(const wchar_t* text, wchar_t* buffer, int capacity);
