// Temporary folders and files for tests, and the paths of the project and of the client's samples
// as Windows paths. A TestFolder is removed with everything in it when it goes out of scope.
#pragma once

#include <string>
#include <vector>

// The Windows form (Z:\...) of a path of the machine that runs Wine.
std::wstring HostPathToWindows(const char* hostPath);
// Folder of one profile written by the real client, e.g. SamplesFolder(L"win-7.4-acc1").
std::wstring SamplesFolder(const wchar_t* profile);
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);

class TestFolder {
public:
    // A new empty folder under the temporary folder; the name part is added to its name.
    explicit TestFolder(const wchar_t* namePart = L"t");
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    std::wstring File(const wchar_t* name) const;
    // Writes bytes to a file in the folder (creating subfolders is the caller's job).
    bool Write(const wchar_t* name, const std::string& bytes) const;
    std::string Read(const wchar_t* name) const;

private:
    std::wstring path_;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::wstring& path);
bool WriteWholeFile(const std::wstring& path, const std::string& bytes);
// A text file as the program's translation files are written: UTF-16LE with a byte-order mark,
// each line ending in CR LF.
std::string Utf16FileBytes(const std::wstring& text);
// The names of the files and folders in a folder, sorted, without "." and "..".
std::vector<std::wstring> FolderEntries(const std::wstring& folder);
// Removes a folder and all it holds.
void RemoveTree(const std::wstring& path);
