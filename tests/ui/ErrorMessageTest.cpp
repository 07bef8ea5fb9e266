/*
 * Checks the text built for Windows error codes, both the numbered message and the bare system
 * text, and that the hourglass cursor can be shown and the cursor before it put back.
 */
#include "ui/ErrorMessage.h"
#include "ui/WaitCursor.h"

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

TEST(WaitCursor, ShowsTheHourglassAndPutsTheOldCursorBack) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    ShowWaitCursor();
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_EQ(GetReplacedCursor(), arrow);
    RestoreCursor();
    EXPECT_EQ(GetCursor(), arrow);
}
