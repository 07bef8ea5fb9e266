// The real About dialog under Wine: the unscrambled texts, the links drawn dark blue in the
// underlined font with the hand cursor, opened through the real ShellExecuteW path (the recording
// browser), and the translator lines of a language file.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "export/WebSite.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "tests/support/BrowserRecording.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TestFolder.h"
#include "tests/ui/WhenShown.h"
#include "ui/AboutDialog.h"

namespace {

constexpr COLORREF kLinkColor = 0xC00000;

// A language file beside the test program for one test; none when the text is empty.
class LanguageFile {
  public:
    explicit LanguageFile(const std::wstring& text) {
        FreeLanguageFile();
        wchar_t path[MAX_PATH];
        MakeLanguageFilePath(path, MAX_PATH);
        path_ = path;
        DeleteFileW(path_.c_str());
        if (!text.empty())
            WriteWholeFile(path_, Utf16FileBytes(text));
        LoadLanguageFile();
    }
    ~LanguageFile() {
        FreeLanguageFile();
        // The platform keeps a cached copy of the last profile file it read.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());
        DeleteFileW(path_.c_str());
    }

  private:
    std::wstring path_;
};

// Shows the About dialog and runs the checks once it is up, then presses OK.
void WithAboutDialog(const std::function<void(HWND dialog)>& checks, int closeWith = IDOK) {
    bool ran = false;
    ModalAnswer answer([&](HWND dialog) {
        WhenShown(dialog, [&, dialog](bool shown) {
            EXPECT_TRUE(shown);
            checks(dialog);
            ran = true;
            PressButton(dialog, closeWith);
        });
    });
    ShowAboutDialog(nullptr);
    EXPECT_TRUE(ran);
}

std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

bool ItemVisible(HWND dialog, int id) {
    return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

// The centre of a control in the dialog's client coordinates, as mouse messages carry it.
LPARAM CentreOf(HWND dialog, int id) {
    RECT rect;
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

LOGFONTW FontOf(HWND dialog, int id) {
    LOGFONTW font = {};
    auto handle = reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, id, WM_GETFONT, 0, 0));
    if (handle)
        GetObjectW(handle, sizeof(font), &font);
    return font;
}

// The text colour and brush the dialog gives a static control.
COLORREF TextColourOf(HWND dialog, int id, HBRUSH* brush = nullptr) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    auto result =
        reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                              reinterpret_cast<LPARAM>(GetDlgItem(dialog, id))));
    COLORREF colour = GetTextColor(dc);
    DeleteDC(dc);
    if (brush)
        *brush = result;
    return colour;
}

bool HandOver(HWND dialog, int id) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    SendMessageW(dialog, WM_MOUSEMOVE, 0, CentreOf(dialog, id));
    return GetCursor() == LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_HAND_CURSOR));
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// What the browser was given, once it holds the number of lines or after the time limit.
std::string WaitForLines(BrowserRecording& browser, int lines) {
    DWORD start = GetTickCount();
    std::string text = browser.Wait();
    while (Lines(text) < lines && GetTickCount() - start < 10000) {
        Sleep(50);
        text = browser.Read();
    }
    return text;
}

} // namespace

TEST(AboutDialog, UnscrambledTextsCaptionAndTheMakersLink) {
    LanguageFile none(L"");
    BrowserRecording browser;
    WithAboutDialog([&](HWND dialog) {
        wchar_t caption[64] = {};
        GetWindowTextW(dialog, caption, 64);
        EXPECT_STREQ(caption, L"Chronoquaint");
        EXPECT_EQ(ItemText(dialog, IDC_ABOUT_TEXT),
                  L"Chronoquaint 1.0 - shows and exports your Skype history");
        EXPECT_EQ(ItemText(dialog, IDC_ABOUT_LINK), kWebSiteAddress);

        LOGFONTW font = FontOf(dialog, IDC_ABOUT_LINK);
        EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
        EXPECT_EQ(font.lfHeight, 10);
        EXPECT_EQ(font.lfWeight, FW_BOLD);
        EXPECT_TRUE(font.lfUnderline);
        HBRUSH brush = nullptr;
        EXPECT_EQ(TextColourOf(dialog, IDC_ABOUT_LINK, &brush), kLinkColor);
        EXPECT_EQ(brush, GetSysColorBrush(COLOR_BTNFACE));
        EXPECT_NE(TextColourOf(dialog, IDC_ABOUT_TEXT), kLinkColor);

        EXPECT_TRUE(HandOver(dialog, IDC_ABOUT_LINK));
        EXPECT_FALSE(HandOver(dialog, IDC_ABOUT_TEXT));
        // A click beside the link opens nothing; on it, the maker's page.
        SendMessageW(dialog, WM_LBUTTONUP, 0, CentreOf(dialog, IDC_ABOUT_TEXT));
        SendMessageW(dialog, WM_LBUTTONUP, 0, CentreOf(dialog, IDC_ABOUT_LINK));
    });
    std::string opened = WaitForLines(browser, 1);
    EXPECT_NE(opened.find(WideToUtf8(kWebSiteAddress)), std::string::npos) << opened;
    EXPECT_EQ(Lines(opened), 1) << opened;
}

TEST(AboutDialog, EscapeClosesIt) {
    LanguageFile none(L"");
    WithAboutDialog([](HWND) {}, IDCANCEL);
}

TEST(AboutDialog, TranslatorLinesFromTheLanguageFile) {
    const std::wstring page = L"https://translator.example.net/ivan";
    struct {
        const wchar_t* file;
        bool shown;
        const wchar_t* name;
        bool link;
    } cases[] = {
        {L"", false, L"", false},
        {L"[general]\nTranslatorName=Ivan Perevodchik\n", true, L"Ivan Perevodchik", false},
        {L"[general]\nTranslatorName=Ivan Perevodchik\nTranslatorURL=https://translator.example.net/ivan\n",
         true, L"Ivan Perevodchik", true},
        // A page without a name would be an invisible link: neither shown nor clickable.
        {L"[general]\nTranslatorURL=https://translator.example.net/ivan\n", false, L"", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.file));
        LanguageFile file(c.file);
        BrowserRecording browser;
        WithAboutDialog([&](HWND dialog) {
            EXPECT_EQ(ItemVisible(dialog, IDC_ABOUT_TRANSLATION_LABEL), c.shown);
            EXPECT_EQ(ItemVisible(dialog, IDC_ABOUT_TRANSLATOR), c.shown);
            if (c.shown) {
                EXPECT_EQ(ItemText(dialog, IDC_ABOUT_TRANSLATION_LABEL), L"翻译");
                EXPECT_EQ(ItemText(dialog, IDC_ABOUT_TRANSLATOR), c.name);
            }
            EXPECT_EQ(FontOf(dialog, IDC_ABOUT_TRANSLATOR).lfUnderline != 0, c.link);
            EXPECT_EQ(TextColourOf(dialog, IDC_ABOUT_TRANSLATOR) == kLinkColor, c.link);
            EXPECT_EQ(HandOver(dialog, IDC_ABOUT_TRANSLATOR), c.link);
            SendMessageW(dialog, WM_LBUTTONUP, 0, CentreOf(dialog, IDC_ABOUT_TRANSLATOR));
            SendMessageW(dialog, WM_LBUTTONUP, 0, CentreOf(dialog, IDC_ABOUT_LINK));
        });
        std::string opened = WaitForLines(browser, c.link ? 2 : 1);
        EXPECT_EQ(Lines(opened), c.link ? 2 : 1) << opened;
        EXPECT_NE(opened.find(WideToUtf8(kWebSiteAddress)), std::string::npos) << opened;
        EXPECT_EQ(opened.find(WideToUtf8(page)) != std::string::npos, c.link) << opened;
    }
}
