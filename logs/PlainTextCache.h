// The plain texts of pooled chat messages beside the StringPool, by pool index: each distinct
// text is rendered once, on first use, so the list, a sort or a search over a million rows pays
// for every text once and nothing when the option is off. Program-wide as the pool is; it empties
// itself when the pool is cleared.
#pragma once

namespace PlainTextCache {
// The plain text of the pooled text at index (CR LF line breaks); the empty text for -1. The
// text stays where it is until the pool is cleared.
const wchar_t* GetPlainText(int poolIndex);
// The same for a list cell, with each line break shown as a mark: a text with line breaks is
// written into buffer (capacity characters, the list's scratch buffer) and cut there.
const wchar_t* GetListText(int poolIndex, wchar_t* buffer, int capacity);
void Clear();
} // namespace PlainTextCache
