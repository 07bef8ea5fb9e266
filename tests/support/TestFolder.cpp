/*
 * Gives a test a directory of its own and byte-for-byte file access inside it. The constructor
 * composes a distinct name and creates the directory, File joins names onto it, Write and Read
 * pass the joined path to the whole-file functions, and the destructor hands the path to
 * RemoveTree. Failures surface only as false or an empty result, so a missing file and an empty
 * one read alike.
 */
#include "tests/support/TestFolder.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

std::wstring Utf8ToWide(const std::string& text) {
    if (text.empty())
        return std::wstring();
    // The first call only counts the wide characters, the second fills the buffer. Passing the
    // length keeps a terminator out of n; the API rejects a length of 0, hence the early return.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

std::string WideToUtf8(const std::wstring& text) {
    if (text.empty())
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                        nullptr);
    return out;
}

std::wstring HostPathToWindows(const char* hostPath) {
    // The path must be absolute: /home/a/b becomes Z:\home\a\b.
    std::wstring path = L"Z:" + Utf8ToWide(hostPath);
    for (auto& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

std::wstring SamplesFolder(const wchar_t* profile) {
    return HostPathToWindows(CQ_SHARED_DIR) + L"\\samples\\" + profile;
}

TestFolder::TestFolder(const wchar_t* namePart) {
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH, temp);
    wchar_t name[64];
    // The process id separates test programs running side by side, the counter the folders of one
    // process: process 812 makes cq-812-0-t, then cq-812-1-t.
    _snwprintf(name, 63, L"cq-%lu-%d-", GetCurrentProcessId(), counter++);
    name[63] = 0;
    path_ = std::wstring(temp) + name + namePart;
    CreateDirectoryW(path_.c_str(), nullptr);
}

TestFolder::~TestFolder() { RemoveTree(path_); }

std::wstring TestFolder::File(const wchar_t* name) const { return path_ + L"\\" + name; }

bool TestFolder::Write(const wchar_t* name, const std::string& bytes) const {
    return WriteWholeFile(File(name), bytes);
}

std::string TestFolder::Read(const wchar_t* name) const { return ReadWholeFile(File(name)); }

std::string ReadWholeFile(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::string();
    std::string out;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got > 0)
        out.append(chunk, got);
    CloseHandle(h);
    return out;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // Empty bytes skip WriteFile; written stays 0 and equals the size, so creating an empty file
    // counts as success.
    BOOL ok = bytes.empty() ||
              WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == bytes.size();
}

std::string Utf16FileBytes(const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        // The explicit length 2 keeps the literal's zero byte. The line feed itself follows below,
        // so L"a\n" gives FF FE 61 00 0D 00 0A 00. Text should carry bare line feeds, or the
        // carriage return doubles.
        if (c == L'\n')
            bytes.append("\r\0", 2);
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring child = path + L"\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // DeleteFileW refuses a read-only file, so the attributes are reset first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(h, &fd));
        // An open search handle can keep the directory from being removed, so it is closed first.
        FindClose(h);
    }
    RemoveDirectoryW(path.c_str());
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE scan = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (scan != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(name);
        } while (FindNextFileW(scan, &entry));
        FindClose(scan);
    }
    // Enumeration order depends on the file system; sorting by code unit fixes it, with "B" before
    // "a".
    std::sort(names.begin(), names.end());
    return names;
}
