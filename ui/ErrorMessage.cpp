#include "ui/ErrorMessage.h"

#include "common/BoundedText.h"
#include "lang/LanguageFile.h"

#include <cwchar>

constexpr DWORD kFirstNetworkError = 2100;
constexpr DWORD kLastNetworkError = 2999;

void GetSystemErrorText(DWORD code, wchar_t (&text)[kErrorTextSize]) {
    // No insert arguments are passed, so placeholders such as %1 must be left in the text
    // unexpanded.
    DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    HMODULE netmsg = nullptr;
    if (code >= kFirstNetworkError && code <= kLastNetworkError) {
        netmsg = LoadLibraryExW(L"netmsg.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        // With both source flags set, the module is searched first and the system's table second.
        if (netmsg)
            flags |= FORMAT_MESSAGE_FROM_HMODULE;
    }
    wchar_t* systemText = nullptr;
    DWORD length = FormatMessageW(flags, netmsg, code, LANG_USER_DEFAULT,
                                  reinterpret_cast<wchar_t*>(&systemText), 0, nullptr);
    // A text that would not fit whole is not shown cut: it counts as unknown.
    if (length > 0 && systemText && length < static_cast<DWORD>(kErrorTextSize))
        CopyText(text, systemText);
    else
        CopyText(text, L"Unknown Error");
    // FormatMessageW allocated this buffer, so it is released here whether or not its text was
    // used.
    if (systemText)
        LocalFree(systemText);
    if (netmsg)
        FreeLibrary(netmsg);
}

void FormatErrorMessage(DWORD code, wchar_t (&message)[kErrorTextSize]) {
    wchar_t systemText[kErrorTextSize];
    GetSystemErrorText(code, systemText);
    // The cast makes codes with the top bit set print as negative: 0x80070005 appears as
    // -2147024891.
    FormatText(message, L"Error %d: %s", static_cast<int>(code), systemText);
}

void ShowErrorMessage(DWORD code, HWND owner) {
    // The last error is read before any other call can overwrite it.
    if (code == 0)
        code = GetLastError();
    wchar_t message[kErrorTextSize];
    FormatErrorMessage(code, message);
    MessageBoxW(owner, message, L"Error", MB_ICONWARNING);
}

void SetPathError(PathError& error, DWORD code, const wchar_t* path, int reasonId) {
    error.code = code ? code : GetLastError();
    error.reasonId = reasonId;
    CopyText(error.path, path ? path : L"");
}

void FormatPathErrorMessage(const PathError& error, wchar_t (&message)[kErrorTextSize]) {
    FormatErrorMessage(error.code, message);
    // The system's texts end with a line break of their own.
    int length = static_cast<int>(std::wcslen(message));
    while (length > 0 && (message[length - 1] == L'\r' || message[length - 1] == L'\n' || message[length - 1] == L' '))
        message[--length] = L'\0';
    if (error.path[0])
        length += FormatText(message + length, kErrorTextSize - length, L"\r\n%s", error.path);
    if (error.reasonId)
        FormatText(message + length, kErrorTextSize - length, L"\r\n%s", GetString(error.reasonId));
}

void ShowPathErrorMessage(const PathError& error, HWND owner) {
    wchar_t message[kErrorTextSize];
    FormatPathErrorMessage(error, message);
    MessageBoxW(owner, message, L"Error", MB_ICONWARNING);
}
