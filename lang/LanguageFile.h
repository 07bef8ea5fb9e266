// Every numbered interface text passes through GetString: the translation file beside the program
// replaces the built-in texts of the resources. Menus and dialogs are translated when loaded.
#pragma once

#include <windows.h>

// Or-ed into a string id: the built-in text, never the translation's.
constexpr int kBuiltInOnly = 0x10000;

// The text of a string id, translated and cached; the empty text when there is none.
const wchar_t* GetString(int id);
