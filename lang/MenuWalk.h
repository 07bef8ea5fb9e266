// Walks a menu and numbers its items the way the translation file keys them: a command by its
// command number, a top-level pop-up 70001 + its position, a deeper pop-up 71001, 71002, ... in
// depth-first order. Only items with text are numbered.
#pragma once

#include <windows.h>

constexpr int kMenuTextSize = 4096;

struct MenuItemVisit {
    HMENU menu;
    int position;
    int itemNumber;
    const wchar_t* text; // as the menu holds it, shortcut part included
};

using MenuItemVisitor = void (*)(void* context, const MenuItemVisit& item);

// Visits every item with text, each before the items of its own submenu.
void WalkMenu(HMENU menu, MenuItemVisitor visit, void* context);
