// "/media" beside an HTML export switch (also with "/split"): the archive's pictures and files
// are copied beside each page and shown on it. Like "/utf8" it takes no argument and counts
// wherever it stands but in the file name's place; the formats other than HTML pass it over.
#pragma once

struct ArgumentList;

constexpr wchar_t kMediaSwitch[] = L"/media";
// Whether the export at pathPosition writes the objects beside its pages.
bool HasMediaSwitch(const ArgumentList& arguments, int pathPosition, int format);
