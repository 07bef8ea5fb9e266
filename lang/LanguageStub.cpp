// TEMPORARY: placeholder so the library links while the language file is written.
#include "lang/LanguageFile.h"

const wchar_t* GetString(int) { return L""; }
