// Whether a translated text may stand where a built-in text is used as a format: the translation
// file is outside input, and a text whose conversions differ from the built-in's would make the
// formatting read arguments that were never passed.
#pragma once

// True when text has the same conversions as builtIn, in the same order: the same conversion
// letter, length modifier and `*` fields, while flags, widths and precisions may differ ("%%" is
// no conversion). A conversion that does not end in a known letter never matches.
bool HasSameConversions(const wchar_t* text, const wchar_t* builtIn);
