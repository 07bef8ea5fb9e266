// The plain text of a file message (<URIObject>, <files>): its file names, one per line, or the
// name in its title when it names no file otherwise.
#pragma once

struct TextBuffer;

// Appends the names and returns how many there were: 0 when the markup is no file message or
// names none (it is then rendered as any other text), -1 when out cannot grow.
int AppendFileMessageNames(const wchar_t* markup, int length, TextBuffer& out);
