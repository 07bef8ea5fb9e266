// The English translation kept in lang/english/: every text of the template that the real program
// writes (with a display, so that its dialogs are in it) has an English text with the same
// placeholders, the access keys of every menu and dialog are unique, and the real main window and
// its dialogs show the English texts.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TestFolder.h"
#include "tests/ui/MainWindowHarness.h"

namespace {

constexpr DWORD kNameListSize = 65536; // section or key names, each ending in a zero, a zero after the last
constexpr DWORD kValueSize = 4096;     // as the program reads a value

std::wstring EnglishFile() {
    return HostPathToWindows(CQ_SOURCE_DIR "/lang/english/Chronoquaint_lng.ini");
}

std::vector<std::wstring> SplitNames(const std::vector<wchar_t>& buffer) {
    std::vector<std::wstring> names;
    for (const wchar_t* p = buffer.data(); *p; p += wcslen(p) + 1)
        names.emplace_back(p);
    return names;
}

std::vector<std::wstring> SectionsOf(const std::wstring& file) {
    std::vector<wchar_t> buffer(kNameListSize, L'\0');
    GetPrivateProfileSectionNamesW(buffer.data(), kNameListSize, file.c_str());
    return SplitNames(buffer);
}

std::vector<std::wstring> KeysOf(const std::wstring& file, const std::wstring& section) {
    std::vector<wchar_t> buffer(kNameListSize, L'\0');
    GetPrivateProfileStringW(section.c_str(), nullptr, L"", buffer.data(), kNameListSize, file.c_str());
    return SplitNames(buffer);
}

// As the program reads it: surrounding blanks and one pair of enclosing quotes removed.
std::wstring ValueOf(const std::wstring& file, const std::wstring& section, const std::wstring& key) {
    wchar_t value[kValueSize] = {};
    GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", value, kValueSize, file.c_str());
    return value;
}

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, wcslen(prefix), prefix) == 0;
}

// The printf conversions of a text in order ("%d", "%-18s", ...); "%%" is no conversion.
std::vector<std::wstring> Placeholders(const std::wstring& text) {
    static const wchar_t kConversions[] = L"diouxXcCsSeEfgGaAnp";
    std::vector<std::wstring> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%')
            continue;
        if (i + 1 < text.size() && text[i + 1] == L'%') {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && !wcschr(kConversions, text[end]))
            ++end;
        found.push_back(text.substr(i, end + 1 - i));
        i = end;
    }
    return found;
}

// The access keys of a text, lower case: each character after a single "&" ("&&" is an ampersand).
std::wstring AccessKeys(const std::wstring& text) {
    std::wstring keys;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] != L'&')
            keys += static_cast<wchar_t>(std::towlower(text[i + 1]));
        ++i;
    }
    return keys;
}

// Records the texts of one menu level or dialog by access key; a key given twice is a fault.
class AccessKeyTable {
  public:
    explicit AccessKeyTable(std::string where) : where_(std::move(where)) {}
    void Add(const std::wstring& text) {
        std::wstring keys = AccessKeys(text);
        EXPECT_LE(keys.size(), 1u) << where_ << ": " << WideToUtf8(text);
        for (wchar_t key : keys) {
            auto found = texts_.find(key);
            EXPECT_TRUE(found == texts_.end()) << where_ << ": \"" << WideToUtf8(text) << "\" and \""
                                               << WideToUtf8(found->second) << "\" share an access key";
            texts_[key] = text;
        }
    }

  private:
    std::string where_;
    std::map<wchar_t, std::wstring> texts_;
};

std::wstring MenuText(HMENU menu, UINT item, UINT by) {
    wchar_t text[kValueSize] = {};
    GetMenuStringW(menu, item, text, kValueSize, by);
    return text;
}

// The shortcut part of a menu text, from its tab on ("\tCtrl+S"); empty when it has none.
std::wstring ShortcutOf(const std::wstring& text) {
    size_t tab = text.find(L'\t');
    return tab == std::wstring::npos ? std::wstring() : text.substr(tab);
}

// Walks a translated menu beside the same menu untranslated: each level's access keys are unique,
// an item that has an access key in the built-in menu keeps one, and every shortcut text stays.
void CheckMenuLevel(HMENU english, HMENU builtIn, const std::string& where) {
    AccessKeyTable keys(where);
    int count = GetMenuItemCount(english);
    ASSERT_EQ(count, GetMenuItemCount(builtIn)) << where;
    for (int position = 0; position < count; ++position) {
        std::wstring text = MenuText(english, position, MF_BYPOSITION);
        std::wstring original = MenuText(builtIn, position, MF_BYPOSITION);
        if (text.empty())
            continue;
        keys.Add(text);
        EXPECT_EQ(ShortcutOf(original), ShortcutOf(text)) << where;
        if (!AccessKeys(original).empty()) {
            EXPECT_FALSE(AccessKeys(text).empty()) << where << ": \"" << WideToUtf8(text) << "\" lost its access key";
        }
        HMENU englishSub = GetSubMenu(english, position);
        if (englishSub)
            CheckMenuLevel(englishSub, GetSubMenu(builtIn, position), where + " > " + WideToUtf8(text));
    }
}

// The English file beside this test program as its translation file, in use for the test.
class EnglishInterfaceTest : public testing::Test {
  protected:
    void SetUp() override {
        FreeLanguageFile();
        wchar_t path[MAX_PATH];
        ASSERT_TRUE(MakeLanguageFilePath(path, MAX_PATH));
        path_ = path;
        std::string bytes = ReadWholeFile(EnglishFile());
        ASSERT_FALSE(bytes.empty()) << "cannot read " << WideToUtf8(EnglishFile());
        ASSERT_TRUE(WriteWholeFile(path_, bytes));
        LoadLanguageFile();
        ASSERT_STREQ(path_.c_str(), GetLanguageFilePath());
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&classes);
    }
    void TearDown() override {
        FreeLanguageFile();
        // The platform keeps a cached copy of the last profile file it read.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());
        DeleteFileW(path_.c_str());
        DeleteConfigFile();
    }

    std::wstring path_;
};

} // namespace

TEST(EnglishTranslationFile, HasEveryTextOfTheProgramsTemplateWithItsPlaceholders) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready()) << "cannot copy the program from " << CQ_PROGRAM_PATH;
    ProgramRun run = program.Run(L"/savelangfile");
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(0u, run.exitCode);
    const std::wstring templateFile = program.File(L"Chronoquaint_lng.ini");
    const std::wstring english = EnglishFile();

    std::vector<std::wstring> sections = SectionsOf(templateFile);
    // Written with a display: the dialogs are there (the crash report is never translated).
    for (const wchar_t* expected : {L"menu_102", L"menu_104", L"dialog_105", L"dialog_109", L"dialog_112",
                                    L"dialog_1096", L"strings"}) {
        EXPECT_NE(std::find(sections.begin(), sections.end(), expected), sections.end()) << WideToUtf8(expected);
    }
    // The helpers see what printf sees and what the menus underline.
    EXPECT_EQ(std::vector<std::wstring>{L"%d"}, Placeholders(ValueOf(templateFile, L"strings", L"4")));
    EXPECT_EQ(std::vector<std::wstring>({L"%-18s", L"%ld"}), Placeholders(L"%-18s: 100%% %ld"));
    EXPECT_EQ(L"x", AccessKeys(L"Tom && Jerry E&xit"));
    for (const std::wstring& section : sections) {
        if (section == L"general")
            continue;
        bool menu = StartsWith(section, L"menu_");
        AccessKeyTable dialogKeys(WideToUtf8(section));
        for (const std::wstring& key : KeysOf(templateFile, section)) {
            std::string where = WideToUtf8(section + L" / " + key);
            std::wstring original = ValueOf(templateFile, section, key);
            std::wstring text = ValueOf(english, section, key);
            if (text.empty()) {
                ADD_FAILURE() << where << ": no English text for \"" << WideToUtf8(original) << "\"";
                continue;
            }
            // The file has no byte-order mark, so the platform reads it in the ANSI code page:
            // only ASCII reads the same under every one (and no Chinese text is left in it).
            EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x20 && c < 0x7F; }))
                << where << ": " << WideToUtf8(text);
            EXPECT_EQ(Placeholders(original), Placeholders(text)) << where << ": " << WideToUtf8(text);
            // The shortcut text after the tab is always the program's own.
            if (menu) {
                EXPECT_EQ(std::wstring::npos, text.find(L'\t')) << where;
            }
            if (StartsWith(section, L"dialog_") && key != L"caption")
                dialogKeys.Add(text);
        }
    }

    // Left to right, and the HTML pages name no character set of their own.
    EXPECT_EQ(L"0", ValueOf(english, L"general", L"RTL"));
    EXPECT_EQ(L"", ValueOf(english, L"general", L"charset"));
}

TEST_F(EnglishInterfaceTest, MenuAccessKeysAreUniqueOnEachLevel) {
    for (int number : {IDR_MAINMENU, IDR_POPUPMENU}) {
        HMENU english = TranslateMenu(number);
        HMENU builtIn = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(number));
        ASSERT_TRUE(english && builtIn);
        CheckMenuLevel(english, builtIn, "menu " + std::to_string(number));
        if (number == IDR_MAINMENU) {
            EXPECT_EQ(L"f", AccessKeys(MenuText(english, 0, MF_BYPOSITION)));
        }
        DestroyMenu(english);
        DestroyMenu(builtIn);
    }
}

TEST_F(EnglishInterfaceTest, MainWindowAndItsDialogsShowTheEnglishTexts) {
    TestFolder profile(L"main");
    ASSERT_TRUE(BuildSmallProfile(profile.Path()));
    OpenWindow w(L"/logsfolder \"" + profile.Path() + L"\"");
    ASSERT_TRUE(w.main->window);
    ASSERT_EQ(5, w.Rows());

    HMENU bar = GetMenu(w.main->window);
    struct MenuCase {
        UINT item;
        UINT by;
        const wchar_t* text;
    } menuCases[] = {
        {0, MF_BYPOSITION, L"&File"},
        {4, MF_BYPOSITION, L"&Help"},
        {IDM_SAVE_SELECTED, MF_BYCOMMAND, L"&Save Selected Items\tCtrl+S"},
        {IDM_PROPERTIES, MF_BYCOMMAND, L"&Properties\tAlt+Enter"},
        {IDM_CHOOSE_COLUMNS, MF_BYCOMMAND, L"Choose Colum&ns..."},
        {IDM_AUTO_SIZE_COLUMNS, MF_BYCOMMAND, L"&Auto Size Columns\tCtrl+Plus"},
        {IDM_REFRESH, MF_BYCOMMAND, L"&Refresh\tF5"},
    };
    for (const auto& c : menuCases)
        EXPECT_EQ(c.text, MenuText(bar, c.item, c.by)) << c.item;

    struct HeaderCase {
        int column;
        const wchar_t* text;
    } headerCases[] = {{0, L"Record No."}, {1, L"Action Type"}, {8, L"File Name"}};
    for (const auto& c : headerCases) {
        wchar_t text[256] = {};
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = 256;
        SendMessageW(w.List(), LVM_GETCOLUMNW, static_cast<WPARAM>(c.column), reinterpret_cast<LPARAM>(&column));
        EXPECT_STREQ(c.text, text) << c.column;
    }
    EXPECT_EQ(L"Chat Message", w.Cell(0, 1));
    EXPECT_EQ(L"Incoming Call", w.Cell(3, 1));
    w.Select({0, 1});
    EXPECT_EQ(L"5 item(s), 2 selected", w.Status());

    std::wstring moveUp;
    ModalAnswer answer([&](HWND dialog) {
        wchar_t text[256] = {};
        GetDlgItemTextW(dialog, IDC_COLUMNS_MOVE_UP, text, 256);
        moveUp = text;
        PressButton(dialog, IDCANCEL);
    });
    w.Command(IDM_CHOOSE_COLUMNS);
    ASSERT_EQ(1u, answer.captions.size());
    EXPECT_EQ(L"Column Settings", answer.captions[0]);
    EXPECT_EQ(L"Move &Up", moveUp);
}
