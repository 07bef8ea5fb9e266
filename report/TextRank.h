// Ranks of cell texts for sorting a text column: one number per text whose order is the order of
// CompareAsciiNoCase, so that a sort of a million rows compares numbers, not texts.
#pragma once

#include <cstdint>

// ranks[i] is the rank of texts[i]: two texts get the same rank exactly when CompareAsciiNoCase
// finds them equal, and a smaller rank exactly when it finds the text smaller. Texts are compared
// once per distinct address, so a text kept once for many rows (the string pool) takes one place
// in the text sort. False when the heap cannot supply the work space (ranks are then unfilled).
bool RankTexts(const wchar_t* const* texts, int count, uint64_t* ranks);
