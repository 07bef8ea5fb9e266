/*
 * Goes through a menu depth first and hands each item with text to the visitor, with the number
 * that keys its translation. Writing the template and translating a menu both use this walk, so a
 * change in order or numbering would detach existing translation files from their items.
 */
#include "lang/MenuWalk.h"

namespace {

constexpr int kFirstTopLevelPopup = 70001;
constexpr int kFirstDeepPopup = 71001;

struct MenuWalk {
    MenuItemVisitor visit;
    void* context;
    int deepPopups; // restarts with every menu
};

void WalkLevel(MenuWalk& walk, HMENU menu, bool topLevel) {
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        wchar_t text[kMenuTextSize];
        text[0] = L'\0';
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING | MIIM_ID | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = kMenuTextSize;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
            continue;
        text[kMenuTextSize - 1] = L'\0';
        if (text[0] != L'\0') {
            int number = static_cast<int>(info.wID);
            // A top-level pop-up is numbered by position, so the third gets 70003 even if the
            // first two are plain commands. Deeper ones share one counter across the whole menu.
            if (info.hSubMenu)
                number = topLevel ? kFirstTopLevelPopup + position : kFirstDeepPopup + walk.deepPopups++;
            MenuItemVisit item = {menu, position, number, text};
            walk.visit(walk.context, item);
        }
        // Outside the text test: a pop-up without text uses up no number, but its items are still
        // visited.
        if (info.hSubMenu)
            WalkLevel(walk, info.hSubMenu, false);
    }
}

} // namespace

void WalkMenu(HMENU menu, MenuItemVisitor visit, void* context) {
    if (!menu)
        return;
    MenuWalk walk = {visit, context, 0};
    WalkLevel(walk, menu, true);
}
