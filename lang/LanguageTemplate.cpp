// The "/savelangfile" template: every text of the program's resources written into the
// translation file, without touching a value a translator has already filled in.
#include "lang/LanguageFile.h"

#include "common/BoundedText.h"
#include "lang/LanguageState.h"
#include "lang/MenuWalk.h"
#include "res/resource.h"

#include <cwchar>

namespace {

constexpr int kLastStringNumber = 65535;

// A file created by the first private-profile write would be ANSI text, in which texts outside
// the system's code page (the built-in Chinese ones, under most code pages) are lost; a new
// template therefore starts as UTF-16, which the private-profile functions then keep.
void CreateUnicodeFile(const wchar_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    static const BYTE kByteOrderMark[] = {0xFF, 0xFE};
    DWORD written = 0;
    WriteFile(file, kByteOrderMark, sizeof(kByteOrderMark), &written, nullptr);
    CloseHandle(file);
}

void WriteMenuItem(void*, const MenuItemVisit& item) {
    wchar_t text[kMenuTextSize];
    CopyText(text, item.text);
    if (wchar_t* tab = std::wcschr(text, L'\t'))
        *tab = L'\0';
    WriteLanguageNumberIfAbsent(item.itemNumber, text);
}

BOOL CALLBACK WriteMenu(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR) {
    if (!IS_INTRESOURCE(name))
        return TRUE;
    int number = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    HMENU menu = LoadMenuW(module, name);
    if (!menu)
        return TRUE;
    SetLanguageSection(L"menu_", number);
    WalkMenu(menu, WriteMenuItem, nullptr);
    DestroyMenu(menu);
    return TRUE;
}

INT_PTR CALLBACK IgnoreMessages(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

BOOL CALLBACK WriteControl(HWND control, LPARAM) {
    int number = GetDlgCtrlID(control);
    if (number <= 0)
        return TRUE;
    // A date-time picker's text is a date of the moment, not a text of the program.
    wchar_t className[64];
    if (GetClassNameW(control, className, 64) &&
        CompareStringOrdinal(className, -1, L"sysdatetimepick32", -1, TRUE) == CSTR_EQUAL)
        return TRUE;
    wchar_t text[kLanguageValueSize];
    if (GetWindowTextW(control, text, kLanguageValueSize) > 0)
        WriteLanguageNumberIfAbsent(number, text);
    return TRUE;
}

BOOL CALLBACK WriteDialog(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR) {
    if (!IS_INTRESOURCE(name))
        return TRUE;
    int number = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    if (number == IDD_CRASH_REPORT) // never translated
        return TRUE;
    HWND dialog = CreateDialogParamW(module, name, nullptr, IgnoreMessages, 0);
    if (!dialog)
        return TRUE;
    SetLanguageSection(L"dialog_", number);
    wchar_t caption[kLanguageValueSize];
    if (GetWindowTextW(dialog, caption, kLanguageValueSize) > 0)
        WriteLanguageValueIfAbsent(L"caption", caption);
    EnumChildWindows(dialog, WriteControl, 0);
    DestroyWindow(dialog);
    return TRUE;
}

void WriteStrings(HMODULE module) {
    SetLanguageSection(L"strings", -1);
    for (int number = 0; number <= kLastStringNumber; ++number) {
        wchar_t text[kLanguageValueSize];
        if (LoadStringW(module, static_cast<UINT>(number), text, kLanguageValueSize) > 0)
            WriteLanguageNumberIfAbsent(number, text);
    }
}

} // namespace

void SaveLanguageTemplate() {
    wchar_t path[kLanguagePathSize];
    if (!MakeLanguageFilePath(path, kLanguagePathSize))
        return;
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        CreateUnicodeFile(path);
    SetLanguageFile(path);
    HMODULE module = GetModuleHandleW(nullptr);

    SetLanguageSection(L"general", -1);
    WriteLanguageValueIfAbsent(L"TranslatorName", L"");
    WriteLanguageValueIfAbsent(L"TranslatorURL", L"");
    wchar_t program[kLanguagePathSize];
    wchar_t version[kVersionTextSize];
    version[0] = L'\0';
    DWORD length = GetModuleFileNameW(nullptr, program, kLanguagePathSize);
    if (length == 0 || length >= static_cast<DWORD>(kLanguagePathSize) ||
        !ReadVersionInfo(program, version, kVersionTextSize))
        version[0] = L'\0';
    WriteLanguageValue(L"Version", version);
    WriteLanguageValueIfAbsent(L"RTL", L"0");

    EnumResourceNamesW(module, RT_MENU, WriteMenu, 0);
    EnumResourceNamesW(module, RT_DIALOG, WriteDialog, 0);
    WriteStrings(module);

    SetLanguageFile(nullptr);
}
