/*
 * Starts and ends each test with no translation loaded and no file on disk. The load helpers write
 * the file first and load it second, whereas the two readers go to the file and so check what was
 * saved, not what the program holds in memory.
 */
#include "LanguageFileFixture.h"

#include "lang/LanguageFile.h"
#include "tests/support/TestFolder.h"

#include <windows.h>

void LanguageFileTest::SetUp() {
    FreeLanguageFile();
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(MakeLanguageFilePath(path, MAX_PATH));
    path_ = path;
    DeleteFileW(path_.c_str());
}

void LanguageFileTest::TearDown() {
    FreeLanguageFile();
    // Forget the platform's cached copy before the file goes, so the next test reads its own.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());
    DeleteFileW(path_.c_str());
}

void LanguageFileTest::LoadUtf16(const std::wstring& text) {
    ASSERT_TRUE(WriteWholeFile(path_, Utf16FileBytes(text)));
    LoadLanguageFile();
}

void LanguageFileTest::LoadAnsi(const std::string& bytes) {
    ASSERT_TRUE(WriteWholeFile(path_, bytes));
    LoadLanguageFile();
}

std::string LanguageFileTest::ReadBytes() const {
    return ReadWholeFile(path_);
}

std::wstring LanguageFileTest::ReadValue(const wchar_t* section, const wchar_t* key) const {
    wchar_t value[4096];
    // The default is a control character, so an absent key can be told from an empty value.
    GetPrivateProfileStringW(section, key, L"\x1", value, 4096, path_.c_str());
    return value;
}
