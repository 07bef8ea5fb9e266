// The form in which the query compares texts: letter case and the width of the full-width ASCII
// forms do not count, so every text and every searched word is folded the same way first, one
// UTF-16 unit for one unit, and then compared unit by unit.
#pragma once

// Folds count units of text into out (room for count units; no terminator is written).
void FoldText(const wchar_t* text, int count, wchar_t* out);
// The same in place.
void FoldTextInPlace(wchar_t* text, int count);
