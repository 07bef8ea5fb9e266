// The command line split into arguments once at start; afterwards the program only asks whether
// a switch is present and what follows it.
#pragma once

#include "common/StringList.h"

struct ArgumentList {
    StringList strings;
    int count = 0;

    // The first argument equal to text, ignoring letter case, or -1.
    int FindArgument(const wchar_t* text) const;
    // The argument at position, or the empty text when there is none.
    const wchar_t* GetArgument(int position) const;
    void Free();
};

// Splits the command line (without the program's path) into the list.
void ParseArguments(ArgumentList& list, const wchar_t* commandLine);

// The argument list of this run, owned by the program entry; null until it is parsed.
const ArgumentList* GetProgramArguments();
void SetProgramArguments(const ArgumentList* list);
