// The files that one export of many files into one folder has opened for writing, by identity
// (the file's index on its volume). A file system may take two names for one file (a name cut at its length limit, a case
// folding other than the program's, a short 8.3 name), so a file is never opened again for
// writing once this run has written it, whatever name leads to it.
//     WrittenFileSet written;
//     bool created; int opened = OpenUnwrittenFile(written, file, path, created);
//     ... -1: another name is needed ...
//     FreeWrittenFiles(written);
#pragma once

#include <windows.h>

#include "export/OutputFile.h"

struct FileIdentity {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
};

struct WrittenFileSet {
    FileIdentity* slots = nullptr; // open-addressed; a zero identity is free
    int slotCount = 0;             // a power of two, kept at least twice count
    int count = 0;
};

// Opens path for writing as an empty file and records it. 1: opened, created tells whether the
// file is new; -1: path leads to a file this run already opened (nothing is opened); 0: it cannot
// be opened or memory ran out (the system's last error tells why).
int OpenUnwrittenFile(WrittenFileSet& written, OutputFile& file, const wchar_t* path, bool& created);
void FreeWrittenFiles(WrittenFileSet& written);
