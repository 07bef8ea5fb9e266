/*
 * Keeps the one translation file in use and gives keyed access to it. LoadLanguageFile derives the
 * path from the program's own, makes it current and reads the general values once into the shared
 * state, where the getters find them. Later reads and writes go to the file itself, in whichever
 * section was selected last, so a caller selects its section before using a key.
 */
#include "lang/LanguageFile.h"

#include "common/BoundedText.h"
#include "lang/LanguageState.h"

#include <cwchar>

namespace {

// One translation file serves the whole run and every window and dialog reads it, so its state
// is program-wide; it is chosen once at start.
struct LanguageFileState {
    wchar_t path[kLanguagePathSize];
    wchar_t section[kLanguageSectionSize];
    bool rightToLeft;
    wchar_t charset[kCharsetSize];
    wchar_t translatorName[kTranslatorNameSize];
    wchar_t translatorUrl[kTranslatorUrlSize];
};

LanguageFileState state;

const wchar_t kNumberFormat[] = L"%d";

} // namespace

bool MakeLanguageFilePath(wchar_t* path, int capacity) {
    static const wchar_t kSuffix[] = L"_lng.ini";
    path[0] = L'\0';
    wchar_t program[kLanguagePathSize];
    DWORD length = GetModuleFileNameW(nullptr, program, kLanguagePathSize);
    // A path cut to the buffer is reported with the full buffer size as its length, so that value
    // counts as failure too.
    if (length == 0 || length >= static_cast<DWORD>(kLanguagePathSize))
        return false;
    // Only a dot of the file name starts the extension, not one of a folder name.
    wchar_t* name = program;
    for (wchar_t* p = program; *p; ++p) {
        if (*p == L'\\' || *p == L'/')
            name = p + 1;
    }
    // Searching from name matters for a program without extension: in "C:\v1.2\tool" the only dot
    // belongs to the folder, and the result is "C:\v1.2\tool_lng.ini".
    wchar_t* dot = std::wcsrchr(name, L'.');
    if (dot)
        *dot = L'\0';
    // A cut path would name some other file: rather no translation file at all.
    int needed = static_cast<int>(std::wcslen(program)) + static_cast<int>(std::wcslen(kSuffix));
    // needed leaves out the terminator, so a length equal to capacity is already one character too
    // long.
    if (needed >= capacity)
        return false;
    FormatText(path, capacity, L"%s%s", program, kSuffix);
    return true;
}

void LoadLanguageFile() {
    wchar_t path[kLanguagePathSize];
    // Cleared first, so that each early return below leaves the program with its built-in texts.
    SetLanguageFile(nullptr);
    if (!MakeLanguageFilePath(path, kLanguagePathSize))
        return;
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return;
    // Must precede the section and the reads: it empties both the section and the values filled in
    // below.
    SetLanguageFile(path);
    SetLanguageSection(L"general", -1);
    wchar_t value[kLanguageValueSize];
    // Key names are matched without regard to case, so this finds the "RTL" key the template
    // writes. Only a value that parses as 1 turns the layout on; "yes" parses as 0.
    state.rightToLeft =
        ReadLanguageValue(L"rtl", value, kLanguageValueSize) && std::wcstol(value, nullptr, 10) == 1;
    ReadLanguageValue(L"charset", state.charset, kCharsetSize);
    if (!IsCharsetName(state.charset))
        state.charset[0] = L'\0';
    ReadLanguageValue(L"TranslatorName", state.translatorName, kTranslatorNameSize);
    ReadLanguageValue(L"TranslatorURL", state.translatorUrl, kTranslatorUrlSize);
}

void FreeLanguageFile() {
    SetLanguageFile(nullptr);
    FreeStringCache();
}

const wchar_t* GetLanguageFilePath() {
    return state.path;
}
bool IsCharsetName(const wchar_t* text) {
    if (!text[0])
        return false;
    for (const wchar_t* p = text; *p; ++p) {
        wchar_t c = *p;
        bool allowed = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                       c == L'-' || c == L'_' || c == L'.' || c == L':';
        if (!allowed)
            return false;
    }
    return true;
}
bool IsRightToLeft() {
    return state.rightToLeft;
}
const wchar_t* GetLanguageCharset() {
    return state.charset;
}
const wchar_t* GetTranslatorName() {
    return state.translatorName;
}
const wchar_t* GetTranslatorUrl() {
    return state.translatorUrl;
}

// The empty path is itself the mark for no translation; there is no separate flag to keep in step.
bool UsingLanguageFile() {
    return state.path[0] != L'\0';
}

void SetLanguageFile(const wchar_t* path) {
    CopyText(state.path, path);
    state.section[0] = L'\0';
    state.rightToLeft = false;
    state.charset[0] = L'\0';
    state.translatorName[0] = L'\0';
    state.translatorUrl[0] = L'\0';
}

// Zero still counts as a number: "menu_" with 0 gives "menu_0", while "general" with -1 stays
// "general".
void SetLanguageSection(const wchar_t* prefix, int number) {
    if (number < 0)
        CopyText(state.section, prefix);
    else
        FormatText(state.section, L"%s%d", prefix, number);
}

bool ReadLanguageValue(const wchar_t* key, wchar_t* value, int capacity) {
    value[0] = L'\0';
    if (!UsingLanguageFile())
        return false;
    // With an empty default, a missing key and an empty value look alike, and callers then keep
    // the built-in text. A value too long for the buffer arrives cut.
    GetPrivateProfileStringW(state.section, key, L"", value, static_cast<DWORD>(capacity), state.path);
    return value[0] != L'\0';
}

bool ReadLanguageNumber(int key, wchar_t* value, int capacity) {
    // Room for any int: the longest, "-2147483648", takes 11 characters and the terminator.
    wchar_t name[16];
    FormatText(name, kNumberFormat, key);
    return ReadLanguageValue(name, value, capacity);
}

void WriteLanguageValue(const wchar_t* key, const wchar_t* value) {
    if (UsingLanguageFile())
        WritePrivateProfileStringW(state.section, key, value, state.path);
}

void WriteLanguageValueIfAbsent(const wchar_t* key, const wchar_t* value) {
    wchar_t existing[kLanguageValueSize];
    if (!ReadLanguageValue(key, existing, kLanguageValueSize))
        WriteLanguageValue(key, value);
}

void WriteLanguageNumberIfAbsent(int key, const wchar_t* value) {
    wchar_t name[16];
    FormatText(name, kNumberFormat, key);
    WriteLanguageValueIfAbsent(name, value);
}
