// Folders whose paths pass the 259 characters the plain file functions take, for the tests of
// history kept deep in a user's tree. A LongFolder is made of nested folders of at most 100
// characters each until its path has the length asked for; it is removed again, with the files
// written through it, when it goes out of scope.
#pragma once

#include <string>
#include <vector>

// The "\\?\" form of an absolute path, which the file functions open at any length.
std::wstring LongForm(const std::wstring& absolutePath);
bool WriteLongFile(const std::wstring& path, const std::string& bytes);

class LongFolder {
public:
    LongFolder(const std::wstring& base, size_t length);
    ~LongFolder();
    LongFolder(const LongFolder&) = delete;
    LongFolder& operator=(const LongFolder&) = delete;

    // False when a level could not be made.
    bool Ready() const { return ready_; }
    const std::wstring& Path() const { return path_; }
    std::wstring File(const wchar_t* name) const { return Path() + L"\\" + name; }
    bool Write(const wchar_t* name, const std::string& bytes);

private:
    std::wstring path_;
    std::vector<std::wstring> levels_; // the ones made, the deepest last
    std::vector<std::wstring> files_;
    bool ready_ = true;
};
