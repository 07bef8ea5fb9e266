// The "/savelangfile" template: every built-in text written under the keys the translation
// uses, a second run keeping a translator's edits and only adding what is missing.
#include "LanguageFileFixture.h"

#include "lang/LanguageFile.h"
#include "tests/support/TestFolder.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace {

const wchar_t kAbsent[] = L"\x1"; // ReadValue's default

class LanguageTemplateTest : public LanguageFileTest {
  protected:
    void SetUp() override {
        LanguageFileTest::SetUp();
        // The column-settings dialog holds a list view.
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&classes);
    }
};

// Searches the raw file bytes for the text as it lies in memory: on Windows wchar_t is two bytes,
// low byte first, which matches a UTF-16LE file. The terminator is left out of the search, so the
// text may stand anywhere in a line.
bool ContainsUtf16(const std::string& bytes, const std::wstring& text) {
    std::string wanted(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return bytes.find(wanted) != std::string::npos;
}

} // namespace

TEST_F(LanguageTemplateTest, HoldsEveryTextOfTheResourcesUnderItsKey) {
    // SetUp deleted the file, so this run creates it from nothing. In the table below an empty
    // value means the key must be there with no text after the equals sign, while kAbsent means it
    // must not be written.
    SaveLanguageTemplate();
    EXPECT_STREQ(L"", GetLanguageFilePath()) << "no translation after the template";
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
    } cases[] = {
        {L"general", L"Version", L"1.0.0.0"},
        {L"general", L"RTL", L"0"},
        {L"general", L"TranslatorName", L""},
        {L"general", L"TranslatorURL", L""},
        {L"general", L"charset", kAbsent},
        {L"menu_102", L"70001", L"文件(&F)"},
        {L"menu_102", L"70005", L"帮助(&H)"},
        {L"menu_102", L"40001", L"保存选定项目(&S)"}, // cut at the tab
        {L"menu_102", L"40015", L"取消全选"},
        {L"menu_102", L"0", kAbsent}, // separators have no text
        {L"menu_104", L"70001", L"Popup1"},
        {L"menu_104", L"40006", L"HTML 报告 - 所有项目"},
        {L"dialog_109", L"caption", L"选择 skype日志文件夹"},
        {L"dialog_109", L"1006", L"..."},
        {L"dialog_109", L"1005", kAbsent}, // an empty edit box
        {L"dialog_112", L"caption", kAbsent},
        {L"dialog_112", L"1005", L"翻译"},
        {L"dialog_112", L"-1", kAbsent},
        {L"dialog_105", L"caption", L"属性"},
        {L"dialog_1096", L"1008", L"恢复默认"},
        {L"dialog_107", L"caption", kAbsent}, // the crash report is never translated
        {L"dialog_107", L"3", kAbsent},
        {L"strings", L"4", L"%d 项目(s)"},
        {L"strings", L"9", L"选择 skype日志文件夹"},
        {L"strings", L"1105", L"接收文件"},
        {L"strings", L"0", kAbsent},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.value), ReadValue(c.section, c.key)) << c.section << " / " << c.key;
    // A new template is UTF-16, so texts outside the ANSI code page survive exactly.
    std::string bytes = ReadBytes();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ("\xFF\xFE", bytes.substr(0, 2));
    // Checked on the bytes because ReadValue returns wide characters whatever the file's encoding
    // is.
    EXPECT_TRUE(ContainsUtf16(bytes, L"70001=文件(&F)"));
    // Written as the dialog holds it, quotes included (reading such a value drops them again).
    EXPECT_TRUE(ContainsUtf16(bytes, L"1000=\"检查你要使其可见的栏目,用上移和下移按钮重新排序.\"\r\n"));
}

TEST_F(LanguageTemplateTest, WrittenTwiceKeepsTheTranslatorsEdits) {
    SaveLanguageTemplate();
    const wchar_t* file = path_.c_str();
    WritePrivateProfileStringW(L"menu_102", L"40001", L"&Save Selected Items", file);
    WritePrivateProfileStringW(L"strings", L"4", L"%d item(s)", file);
    // A null value deletes the whole key; the empty string on the next line keeps the key with
    // nothing after the equals sign.
    WritePrivateProfileStringW(L"strings", L"9", nullptr, file);   // removed
    WritePrivateProfileStringW(L"dialog_109", L"1006", L"", file); // emptied
    WritePrivateProfileStringW(L"general", L"RTL", L"1", file);
    WritePrivateProfileStringW(L"general", L"TranslatorName", L"Somebody", file);
    WritePrivateProfileStringW(L"general", L"Version", L"0.9", file);
    WritePrivateProfileStringW(L"general", L"charset", L"utf-8", file);

    SaveLanguageTemplate();
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
    } cases[] = {
        {L"menu_102", L"40001", L"&Save Selected Items"},
        {L"strings", L"4", L"%d item(s)"},
        {L"strings", L"9", L"选择 skype日志文件夹"},
        {L"dialog_109", L"1006", L"..."},
        {L"general", L"RTL", L"1"},
        {L"general", L"TranslatorName", L"Somebody"},
        {L"general", L"Version", L"1.0.0.0"}, // always the program's own
        {L"general", L"charset", L"utf-8"},
        {L"menu_102", L"70001", L"文件(&F)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.value), ReadValue(c.section, c.key)) << c.section << " / " << c.key;
}

TEST_F(LanguageTemplateTest, ExistingAnsiFileIsCompletedAndStaysAnsi) {
    // The literal is split because a hex escape takes in each hex digit that follows: without the
    // break, the e after \xE9 would become part of the escape.
    ASSERT_TRUE(WriteWholeFile(path_, "[strings]\r\n4=%d entr\xE9"
                                      "es\r\n"));
    SaveLanguageTemplate();
    std::string bytes = ReadBytes();
    ASSERT_GE(bytes.size(), 2u);
    // The file had no byte-order mark and must not gain one. A switch to UTF-16 would also break
    // the byte searches below, as zero bytes would then stand between the letters.
    EXPECT_NE("\xFF\xFE", bytes.substr(0, 2));
    EXPECT_NE(std::string::npos, bytes.find("4=%d entr\xE9"
                                            "es"));
    EXPECT_NE(std::string::npos, bytes.find("Version=1.0.0.0"));
    LoadLanguageFile();
    // Loading decodes byte 0xE9 in the system code page; under 1252 it becomes the character with
    // the same number, so the expected wide text uses the same escape.
    EXPECT_STREQ(L"%d entr\xE9"
                 L"es",
                 GetString(4));
}
