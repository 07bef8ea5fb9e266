// A fast path for turning the client's UTF-8 texts into UTF-16: well-formed text only, so the
// result is exactly what the system's conversion gives; anything else is left to the system.
#pragma once

// Decodes the zero-terminated text into out. Returns the number of UTF-16 units written when the
// whole text is well-formed UTF-8 and fits in capacity units (no terminator is written), else -1.
// Units of out beyond the returned count may be overwritten.
int DecodeWellFormedUtf8(const char* text, wchar_t* out, int capacity);
// The same with the way chosen: sixteen bytes a step (processors with SSE2, which the first form
// uses when it finds them) or a byte at a time.
int DecodeWellFormedUtf8(const char* text, wchar_t* out, int capacity, bool sixteenWise);
