// "/utf8" beside "/scomma": the comma-delimited export in UTF-8 with a byte-order mark, which
// keeps every character, in place of the ANSI code page. Like "/nosaveload" it takes no argument
// and counts wherever it stands; the other formats are UTF-16 already and pass it over.
#pragma once

struct ArgumentList;

constexpr wchar_t kUtf8Switch[] = L"/utf8";
// The format to write for the one the export switch chose.
int ApplyUtf8Switch(const ArgumentList& arguments, int format);
