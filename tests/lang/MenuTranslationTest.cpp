// Menus loaded through TranslateMenu: item numbering, replaced texts, the shortcut part kept.
#include "LanguageFileFixture.h"

#include "lang/LanguageFile.h"
#include "lang/MenuWalk.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Pop-ups have no command number of their own, so they are looked up by zero-based position and
// ordinary items by command. The buffer starts empty, so an item that does not exist gives an
// empty text; longer texts are cut to 255 characters.
std::wstring ItemText(HMENU menu, UINT item, bool byPosition) {
    wchar_t text[256] = L"";
    GetMenuStringW(menu, item, text, 256, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    return text;
}

void Collect(void* context, const MenuItemVisit& item) {
    static_cast<std::vector<std::pair<int, std::wstring>>*>(context)->push_back({item.itemNumber, item.text});
}

} // namespace

// A top-level pop-up is numbered by its place in the bar: A stands second and becomes 70002, E
// third and becomes 70003. Deeper ones share one count from 71001 through the whole walk, whatever
// their depth or parent: B, C inside B, D, then F under E give 71001 to 71004. A pop-up is visited
// before its items.
TEST(MenuWalk, NumbersTopLevelAndDeeperPopupsInDepthFirstOrder) {
    HMENU c = CreatePopupMenu();
    AppendMenuW(c, MF_STRING, 2, L"two");
    HMENU b = CreatePopupMenu();
    AppendMenuW(b, MF_POPUP, reinterpret_cast<UINT_PTR>(c), L"C");
    HMENU untitled = CreatePopupMenu();
    AppendMenuW(untitled, MF_STRING, 3, L"three");
    HMENU d = CreatePopupMenu();
    HMENU a = CreatePopupMenu();
    AppendMenuW(a, MF_STRING, 1, L"one");
    AppendMenuW(a, MF_POPUP, reinterpret_cast<UINT_PTR>(b), L"B");
    // The separator has no entry in the expected list: it is not reported at all.
    AppendMenuW(a, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(a, MF_POPUP, reinterpret_cast<UINT_PTR>(untitled), L"");
    AppendMenuW(a, MF_POPUP, reinterpret_cast<UINT_PTR>(d), L"D");
    HMENU f = CreatePopupMenu();
    HMENU e = CreatePopupMenu();
    AppendMenuW(e, MF_POPUP, reinterpret_cast<UINT_PTR>(f), L"F\tFx");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_STRING, 5, L"five");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(a), L"A");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(e), L"E");

    std::vector<std::pair<int, std::wstring>> seen;
    WalkMenu(bar, Collect, &seen);
    // A pop-up without text is neither numbered nor counted, but its items are walked.
    std::vector<std::pair<int, std::wstring>> expected = {
        {5, L"five"}, {70002, L"A"}, {1, L"one"},   {71001, L"B"}, {71002, L"C"},
        {2, L"two"},  {3, L"three"}, {71003, L"D"}, {70003, L"E"}, {71004, L"F\tFx"},
    };
    EXPECT_EQ(expected, seen);
    seen.clear();
    // F now sits directly in the walked menu, so it is numbered as a top-level pop-up, 70001,
    // instead of 71004.
    WalkMenu(e, Collect, &seen);
    EXPECT_EQ((std::vector<std::pair<int, std::wstring>>{{70001, L"F\tFx"}}), seen)
        << "every walk starts its own count";
    // Destroying a menu also destroys the submenus attached to it, so the bar is enough, and none
    // of the other handles may be used after this.
    DestroyMenu(bar);
}

TEST_F(LanguageFileTest, MenuWithoutAFileKeepsItsBuiltInTexts) {
    LoadLanguageFile();
    HMENU menu = TranslateMenu(102);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(L"文件(&F)", ItemText(menu, 0, true));
    EXPECT_EQ(L"保存选定项目(&S)\tCtrl+S", ItemText(menu, 40001, false));
    DestroyMenu(menu);
}

// The translations carry no tab part; it is taken from the built-in text and put behind the new
// one. 40002 has no shortcut there and gets none.
TEST_F(LanguageFileTest, MenuTranslationKeepsTheShortcutTextAfterTheTab) {
    LoadUtf16(L"[menu_102]\n"
              L"70001=&File\n"
              L"70005=&Help\n"
              L"40001=&Save Selected Items\n"
              L"40002=E&xit\n"
              L"40014=\n"
              L"[menu_104]\n"
              L"70001=Context\n"
              L"40009=Properties\n");
    struct Case {
        int menu;
        UINT item;
        bool byPosition;
        const wchar_t* text;
    } cases[] = {
        {102, 0, true, L"&File"},
        {102, 1, true, L"编辑(&E)"},
        {102, 4, true, L"&Help"},
        {102, 40001, false, L"&Save Selected Items\tCtrl+S"},
        {102, 40002, false, L"E&xit"},
        {102, 40014, false, L"查找(&F)\tCtrl+F"},    // an empty value keeps the built-in text
        {102, 40009, false, L"属性(&P)\tAlt+Enter"}, // only its own section applies
        {104, 0, true, L"Context"},
        {104, 40009, false, L"Properties\tAlt+Enter"},
        {104, 40001, false, L"保存选定项目(&S)\tCtrl+S"},
    };
    HMENU bar = TranslateMenu(102);
    HMENU context = TranslateMenu(104);
    ASSERT_NE(nullptr, bar);
    ASSERT_NE(nullptr, context);
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.text), ItemText(c.menu == 102 ? bar : context, c.item, c.byPosition))
            << c.menu << " " << c.item;
    // The items keep their commands and submenus.
    EXPECT_NE(nullptr, GetSubMenu(bar, 0));
    // Only the texts may change: the first pop-up still holds 40024 and then 40001, found by
    // position and not by text.
    EXPECT_EQ(40024u, GetMenuItemID(GetSubMenu(bar, 0), 0));
    EXPECT_EQ(40001u, GetMenuItemID(GetSubMenu(bar, 0), 1));
    EXPECT_EQ(40001u, GetMenuItemID(GetSubMenu(context, 0), 0));
    // No window owns these menus, so the test has to destroy them.
    DestroyMenu(bar);
    DestroyMenu(context);
}
