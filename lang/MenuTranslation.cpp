#include "lang/LanguageFile.h"

#include "common/BoundedText.h"
#include "lang/LanguageState.h"
#include "lang/MenuWalk.h"

#include <cwchar>

namespace {

// The translation holds the item's words only; the shortcut text after the tab stays the
// program's own, so it always matches the accelerator table.
void TranslateItem(void*, const MenuItemVisit& item) {
    wchar_t replacement[kLanguageValueSize];
    if (!ReadLanguageNumber(item.itemNumber, replacement, kLanguageValueSize))
        return;
    const wchar_t* shortcut = std::wcschr(item.text, L'\t');
    wchar_t text[kMenuTextSize];
    FormatText(text, L"%s%s", replacement, shortcut ? shortcut : L"");
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    SetMenuItemInfoW(item.menu, static_cast<UINT>(item.position), TRUE, &info);
}

} // namespace

HMENU TranslateMenu(int menuNumber) {
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menuNumber));
    if (!menu || !UsingLanguageFile())
        return menu;
    SetLanguageSection(L"menu_", menuNumber);
    WalkMenu(menu, TranslateItem, nullptr);
    return menu;
}
