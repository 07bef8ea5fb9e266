// A form of a folder's path under which Wine looks a new name up by its exact spelling.
//
// Under Wine a Windows path makes every new name a search of the whole folder without regard to
// case, so each new file costs more as the folder fills: a split of 100,000 conversations spent
// 24 of its 25 minutes there. The folder's Unix form ("\\?\unix\...") is looked up as it is
// spelled, at once. It is only for a folder this run made, whose names are all the run's own and
// unique ignoring case: in another folder the exact lookup would miss a file whose name differs
// only in case and make a second one beside it. On Windows itself there is no such form, and
// none is needed.
//     wchar_t exact[kExactFolderSize];
//     const wchar_t* base = MakeExactNameFolder(folder, exact) ? exact : folder;
#pragma once

#include "logs/ProfileLocator.h"

constexpr int kExactFolderSize = 2 * kMaxPath;

// False (and exact empty) without Wine, when the folder cannot be read, or when the form would
// not fit or names another folder.
bool MakeExactNameFolder(const wchar_t* folder, wchar_t (&exact)[kExactFolderSize]);
