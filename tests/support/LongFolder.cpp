/*
 * Creates a chain of nested folders up to a wanted path length and writes files in it, using the
 * long path form for each file call. The constructor records each level it makes and Write records
 * each file, and the destructor works from those two lists. The base folder is not in them, so it
 * stays.
 */
#include "tests/support/LongFolder.h"

#include <windows.h>

std::wstring LongForm(const std::wstring& absolutePath) {
    return L"\\\\?\\" + absolutePath;
}

bool WriteLongFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(LongForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}

LongFolder::LongFolder(const std::wstring& base, size_t length) : path_(base) {
    while (ready_ && path_.size() < length) {
        // One character is set aside for the backslash. With 101 left, a name of 97 leaves 3 for
        // the next level, which ends exactly at length.
        size_t left = length - path_.size() - 1;
        // A name of 100 here would leave room for a backslash and no name after it: take 97.
        size_t name = left > 100 ? (left - 100 < 2 ? 97 : 100) : left;
        path_ += L"\\" + std::wstring(name, static_cast<wchar_t>(L'a' + levels_.size() % 26));
        if (CreateDirectoryW(LongForm(path_).c_str(), nullptr))
            levels_.push_back(path_);
        else
            ready_ = false;
    }
}

LongFolder::~LongFolder() {
    for (const std::wstring& file : files_)
        DeleteFileW(LongForm(file).c_str());
    // RemoveDirectoryW takes only empty folders, so the files go first and then the levels,
    // deepest first.
    for (auto level = levels_.rbegin(); level != levels_.rend(); ++level)
        RemoveDirectoryW(LongForm(*level).c_str());
}

bool LongFolder::Write(const wchar_t* name, const std::string& bytes) {
    // Recorded before the write, so a file that was created but not fully written is deleted too.
    files_.push_back(File(name));
    return WriteLongFile(files_.back(), bytes);
}
