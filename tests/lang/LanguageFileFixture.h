// A translation file beside this test program, written by the test and removed afterwards; the
// translation state and string cache start empty in every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

class LanguageFileTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the file as UTF-16LE with a byte-order mark (lines end with CR LF), then loads it.
    void LoadUtf16(const std::wstring& text);
    // Writes the bytes as they are (ANSI text), then loads the file.
    void LoadAnsi(const std::string& bytes);
    std::string ReadBytes() const;
    std::wstring ReadValue(const wchar_t* section, const wchar_t* key) const;

    std::wstring path_;
};
