// The cost of creating a split's files and nothing else: every file name of one folder is
// created again, empty, in another, and the time that takes is printed.
//   create_files <folder whose names to use> <new folder> [exact]
// Under Wine a new name is looked up in its folder without regard to case, by reading the whole
// folder, so each file costs more as the folder fills, and more for long or non-Latin names than
// for short ones: the yardstick must use the names the split wrote. With "exact" the files are
// created through the folder's Unix form, as the split creates its files in a folder it made
// (export/ExactNameFolder.h), which Wine looks up by the exact name.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "export/ExactNameFolder.h"
#include "tools/BenchClock.h"

namespace {

struct FileName {
    wchar_t text[MAX_PATH];
};

// The names of the files (not the folders) in folder, or nullptr; count gets how many.
FileName* ListFiles(const wchar_t* folder, int& count) {
    count = 0;
    wchar_t pattern[MAX_PATH + 4];
    if (std::swprintf(pattern, MAX_PATH + 4, L"%ls\\*", folder) < 0)
        return nullptr;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return nullptr;
    int capacity = 1024;
    FileName* names = static_cast<FileName*>(std::malloc(capacity * sizeof(FileName)));
    bool ok = names != nullptr;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (count == capacity) {
            capacity *= 2;
            FileName* grown = static_cast<FileName*>(std::realloc(names, capacity * sizeof(FileName)));
            if (!grown) {
                ok = false;
                break;
            }
            names = grown;
        }
        std::wcsncpy(names[count].text, found.cFileName, MAX_PATH - 1);
        names[count].text[MAX_PATH - 1] = L'\0';
        count++;
    } while (ok && FindNextFileW(find, &found));
    FindClose(find);
    if (!ok) {
        std::free(names);
        return nullptr;
    }
    return names;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 && !(argc == 4 && std::wcscmp(argv[3], L"exact") == 0)) {
        std::fprintf(stderr, "usage: create_files <folder whose names to use> <new folder> [exact]\n");
        return 2;
    }
    int count = 0;
    FileName* names = ListFiles(argv[1], count);
    if (!names) {
        std::fprintf(stderr, "cannot list %ls (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    if (!CreateDirectoryW(argv[2], nullptr)) {
        std::fprintf(stderr, "cannot make %ls (error %lu)\n", argv[2], GetLastError());
        std::free(names);
        return 1;
    }
    wchar_t exact[kExactFolderSize];
    const wchar_t* folder = argv[2];
    if (argc == 4) {
        if (!MakeExactNameFolder(argv[2], exact)) {
            std::fprintf(stderr, "no exact form of %ls\n", argv[2]);
            std::free(names);
            return 1;
        }
        folder = exact;
    }
    int result = 0;
    double start = Seconds();
    for (int i = 0; i < count; i++) {
        wchar_t path[kExactFolderSize + MAX_PATH];
        std::swprintf(path, kExactFolderSize + MAX_PATH, L"%ls\\%ls", folder, names[i].text);
        HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "cannot create %ls (error %lu)\n", path, GetLastError());
            result = 1;
            break;
        }
        CloseHandle(file);
    }
    double seconds = Seconds() - start;
    std::printf("%d files created in %.0f ms\n", count, seconds * 1000);
    std::free(names);
    return result;
}
