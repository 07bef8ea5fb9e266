// The process-wide table of distinct texts that rows refer to by index. Program-wide because
// stored rows are plain records holding indexes only; every load clears it first.
#pragma once

namespace StringPool {
// Index of the string equal to text (exact, case-sensitive), appending it when there is none.
int Intern(const wchar_t* text);
int Intern(const wchar_t* text, int length);
// The string at index; the empty text outside 0 .. count - 1.
const wchar_t* GetText(int index);
int Count();
void Clear();
// Rises with every Clear, so that a table kept beside the pool by index knows when it is stale.
int Generation();
} // namespace StringPool

// -1 for no text; otherwise the UTF-8 text converted (cut to 32,767 UTF-16 units) and interned.
int Utf8ToPoolIndex(const char* text);
