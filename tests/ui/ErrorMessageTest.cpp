#include "ui/ErrorMessage.h"
#include "ui/WaitCursor.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>

TEST(ErrorMessage, TextForTheCode) {
    struct {
        DWORD code;
        const wchar_t* prefix;
        bool known;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, L"Error 2: ", true},
        {ERROR_ACCESS_DENIED, L"Error 5: ", true},
        {0x20001234, L"Error 536875572: ", false}, // an application code no table knows
    };
    for (auto& c : cases) {
        wchar_t message[kErrorTextSize];
        FormatErrorMessage(c.code, message);
        std::wstring text = message;
        EXPECT_EQ(text.rfind(c.prefix, 0), 0u);
        // Comparing the two truth values covers both kinds of case: an unknown code must give
        // exactly "Unknown Error" after its prefix, a known one must give something else.
        EXPECT_EQ(text == std::wstring(c.prefix) + L"Unknown Error", !c.known);
        EXPECT_GT(text.size(), wcslen(c.prefix));
    }
    // Network codes look in netmsg.dll first, then in the system's table; either way a text.
    wchar_t text[kErrorTextSize];
    GetSystemErrorText(2102, text);
    EXPECT_NE(text[0], L'\0');
}

// The path goes on a line of its own after the system's text, then what the path is.
TEST(ErrorMessage, PathAndWhatItIs) {
    wchar_t systemText[kErrorTextSize];
    GetSystemErrorText(ERROR_ACCESS_DENIED, systemText);
    std::wstring plain = systemText;
    while (!plain.empty() && (plain.back() == L'\n' || plain.back() == L'\r' || plain.back() == L' '))
        plain.pop_back();
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'x');
    struct {
        const wchar_t* path;
        int reasonId;
        std::wstring expected;
    } cases[] = {
        {L"C:\\out\\a.txt", 0, L"Error 5: " + plain + L"\r\nC:\\out\\a.txt"},
        {L"C:\\db\\main.db", IDS_PATH_IS_HISTORY_SOURCE,
         L"Error 5: " + plain + L"\r\nC:\\db\\main.db\r\n" + GetString(IDS_PATH_IS_HISTORY_SOURCE)},
        {L"", 0, L"Error 5: " + plain},
        // A path longer than the program's buffers is shown cut, never past the message.
        {longPath.c_str(), 0, L"Error 5: " + plain + L"\r\n" + longPath.substr(0, kErrorPathSize - 1)},
    };
    for (const auto& c : cases) {
        PathError error;
        SetPathError(error, ERROR_ACCESS_DENIED, c.path, c.reasonId);
        wchar_t message[kErrorTextSize];
        FormatPathErrorMessage(error, message);
        EXPECT_EQ(c.expected, std::wstring(message));
    }
}

TEST(WaitCursor, ShowsTheHourglassAndPutsTheOldCursorBack) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    ShowWaitCursor();
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_EQ(GetReplacedCursor(), arrow);
    RestoreCursor();
    EXPECT_EQ(GetCursor(), arrow);
}
