// The dialog templates against the design's tables: styles, sizes, captions, the font, and every
// control with its number, class, text, place and the style bits its behaviour relies on.
#include "DialogTemplateReader.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace {

// ExpectPlace skips an expected value equal to this. The id -1 in dialog 112 is still checked,
// since ids are compared directly.
constexpr short kAny = -1; // a place the design leaves open

// Style bits named in neither set nor clear are not checked, so a row with 0 in both leaves the
// style open.
struct ExpectedControl {
    int id;
    const wchar_t* className;
    const wchar_t* text;
    short x, y, cx, cy;
    DWORD set;   // bits that must be on
    DWORD clear; // bits that must be off
};

// style is compared whole apart from WS_VISIBLE, unlike the styles of the controls. The controls
// must stand in the template's order, because they are matched by position and not by id.
struct ExpectedDialog {
    int number;
    DWORD style;
    short cx, cy;
    const wchar_t* caption;
    std::vector<ExpectedControl> controls;
};

const DWORD kModal = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU; // 0x80C800C0

// Texts are compared exactly, so the & of an access key and the quotation marks in dialog 1096
// count. "#101" is how the reader writes a resource number that stands in place of a text.
const ExpectedDialog kDialogs[] = {
    {105,
     kModal,
     324,
     226,
     L"属性",
     {
         {IDOK, L"Button", L"确定", 267, 205, 50, 14, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0},
         {1001, L"Static", L"", 7, 8, 60, 10, WS_GROUP, WS_VISIBLE},
         {1000, L"Edit", L"", 69, 7, 248, 12, WS_BORDER | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL,
          WS_VISIBLE},
     }},
    {107,
     kModal,
     270,
     125,
     L"异常 !",
     {
         {1003, L"Static", L"以下应用程序错误发生:", 7, 6, 255, 9, WS_VISIBLE, 0},
         {1002, L"Edit", L"", 7, 18, 255, 63, ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 0},
         {1004, L"Static", L"如果这个问题持续存在，复制上述出错信息到剪贴板，并将其发送给这一软件的作者。", 7,
          82, 255, 18, WS_VISIBLE, 0},
         {3, L"Button", L"复制异常", 7, 104, 80, 14, BS_DEFPUSHBUTTON, 0},
         {IDOK, L"Button", L"继续", 95, 104, 80, 14, 0, BS_DEFPUSHBUTTON},
         {IDCANCEL, L"Button", L"终止应用程序", 182, 104, 80, 14, 0, BS_DEFPUSHBUTTON},
     }},
    {109,
     DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
     374,
     60,
     L"选择 skype日志文件夹",
     {
         {IDOK, L"Button", L"确定", 253, 39, 50, 14, BS_DEFPUSHBUTTON, 0},
         {IDCANCEL, L"Button", L"取消", 317, 39, 50, 14, 0, BS_DEFPUSHBUTTON},
         {1005, L"Edit", L"", 7, 7, 309, 13, ES_AUTOHSCROLL, 0},
         {1006, L"Button", L"...", 323, 7, 27, 13, 0, BS_DEFPUSHBUTTON},
     }},
    {112,
     kModal,
     195,
     78,
     L"",
     {
         {IDOK, L"Button", L"确定", 145, 57, 43, 14, BS_DEFPUSHBUTTON, 0},
         {-1, L"Static", L"#101", 14, 15, 21, 20, SS_ICON, 0},
         {1002, L"Static", L"", 41, 15, 130, 16, 0, 0},
         {1004, L"Static", L"", 40, 34, 118, 8, 0, 0},
         {1005, L"Static", L"翻译", 7, 51, 45, 8, 0, 0},
         {1006, L"Static", L"", 7, 61, 120, 8, 0, 0},
     }},
    {1096,
     kModal,
     kAny,
     kAny,
     L"列设置",
     {
         {1000, L"Static", L"\"检查你要使其可见的栏目,用上移和下移按钮重新排序.\"", kAny, kAny, kAny, kAny, 0,
          0},
         {1001, L"SysListView32", L"", kAny, kAny, kAny, kAny,
          LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER, 0},
         {1003, L"Button", L"上移(&U)", kAny, kAny, kAny, kAny, 0, BS_DEFPUSHBUTTON},
         {1004, L"Button", L"下移(&D)", kAny, kAny, kAny, kAny, 0, BS_DEFPUSHBUTTON},
         {1006, L"Button", L"显示(&S)", kAny, kAny, kAny, kAny, 0, BS_DEFPUSHBUTTON},
         {1007, L"Button", L"隐藏(&H)", kAny, kAny, kAny, kAny, 0, BS_DEFPUSHBUTTON},
         {1008, L"Button", L"恢复默认", kAny, kAny, kAny, kAny, 0, BS_DEFPUSHBUTTON},
         {1002, L"Static", L"所选列的宽度(按像素):", kAny, kAny, kAny, kAny, 0, 0},
         {1005, L"Edit", L"", kAny, kAny, kAny, kAny, ES_NUMBER, 0},
         {IDOK, L"Button", L"确定", kAny, kAny, kAny, kAny, BS_DEFPUSHBUTTON, 0},
         {IDCANCEL, L"Button", L"取消", kAny, kAny, kAny, kAny, 0, BS_DEFPUSHBUTTON},
     }},
};

// Ignores case, as Windows does with class names: "BUTTON" equals "Button". The lengths of -1 mean
// that both texts end at their null.
bool SameClass(const std::wstring& a, const wchar_t* b) {
    return CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

// The id only labels the failure message; 0 is passed for the size of the dialog itself.
void ExpectPlace(short expected, short actual, const char* what, int id) {
    if (expected != kAny) {
        EXPECT_EQ(expected, actual) << what << " of control " << id;
    }
}

} // namespace

// Checks the header of each dialog first, then its controls pair by pair. A failed EXPECT lets the
// other checks run, while a failed ASSERT ends the whole test, including the dialogs still to
// come.
TEST(DialogTemplate, MatchesTheDesignTables) {
    for (const ExpectedDialog& want : kDialogs) {
        // Adds the dialog number to the failures of this pass, since control ids such as 1001
        // occur in more than one dialog.
        SCOPED_TRACE("dialog " + std::to_string(want.number));
        DialogTemplate got;
        ASSERT_TRUE(ReadDialogTemplate(want.number, got));
        EXPECT_EQ(want.style, got.style & ~WS_VISIBLE) << std::hex << got.style;
        EXPECT_EQ(0u, got.style & WS_VISIBLE) << "dialogs are shown by the program";
        ExpectPlace(want.cx, got.cx, "dialog width", 0);
        ExpectPlace(want.cy, got.cy, "dialog height", 0);
        EXPECT_EQ(std::wstring(want.caption), got.caption);
        EXPECT_EQ(9, got.pointSize);
        EXPECT_EQ(std::wstring(L"宋体"), got.fontName);
        // Must be fatal: the loop below indexes got.controls by the size of want.controls.
        ASSERT_EQ(want.controls.size(), got.controls.size());
        for (size_t i = 0; i < want.controls.size(); ++i) {
            const ExpectedControl& w = want.controls[i];
            const DialogControl& g = got.controls[i];
            EXPECT_EQ(w.id, g.id) << "control at " << i;
            EXPECT_TRUE(SameClass(g.className, w.className)) << w.id;
            EXPECT_EQ(std::wstring(w.text), g.text) << w.id;
            ExpectPlace(w.x, g.x, "x", w.id);
            ExpectPlace(w.y, g.y, "y", w.id);
            ExpectPlace(w.cx, g.cx, "width", w.id);
            ExpectPlace(w.cy, g.cy, "height", w.id);
            // Holds when all bits of set are on; further bits do no harm here.
            EXPECT_EQ(w.set, g.style & w.set) << std::hex << "style of " << std::dec << w.id;
            EXPECT_EQ(0u, g.style & w.clear) << std::hex << "style of " << std::dec << w.id;
            // Button styles are numbers, not bits: a default button is exactly BS_DEFPUSHBUTTON.
            if (SameClass(g.className, L"Button") && (w.set & BS_DEFPUSHBUTTON)) {
                // The bit test above would also accept BS_AUTOCHECKBOX, which is 3, because 3 & 1
                // is 1. Masked with BS_TYPEMASK it stays 3 and fails here.
                EXPECT_EQ(static_cast<DWORD>(BS_DEFPUSHBUTTON), g.style & BS_TYPEMASK) << w.id;
            }
        }
    }
}

// The table test lets extra bits pass; here the low word, which holds the edit styles, must match
// whole. 0x844 is ES_MULTILINE 0x4, ES_AUTOVSCROLL 0x40 and ES_READONLY 0x800, so an added
// ES_AUTOHSCROLL, 0x80, would give 0x8C4 and fail.
TEST(DialogTemplate, CrashReportEditHasExactlyTheReportStyle) {
    DialogTemplate dialog;
    ASSERT_TRUE(ReadDialogTemplate(107, dialog));
    // Guards the index below, where 1 is the place of the edit 1002 in the table for dialog 107.
    ASSERT_EQ(6u, dialog.controls.size());
    EXPECT_EQ(0x844u, dialog.controls[1].style & 0xFFFF);
}
