// Every numbered interface text passes through GetString: the translation file beside the program
// replaces the built-in texts of the resources. Menus and dialogs are translated when loaded.
// At start the entry calls LoadLanguageFile (or SaveLanguageTemplate for "/savelangfile").
#pragma once

#include <windows.h>

// Or-ed into a string id: the built-in text, never the translation's.
constexpr int kBuiltInOnly = 0x10000;

// Sizes of the texts read from the "general" section, terminators included.
constexpr int kCharsetSize = 63;
constexpr int kTranslatorNameSize = 63;
constexpr int kTranslatorUrlSize = 255;
// Size of the output of ReadVersionInfo.
constexpr int kVersionTextSize = 256;

// ApplyRtlLayout flags.
constexpr int kRtlMirrorChildren = 1; // moves every child to the mirrored horizontal position
constexpr int kRtlMarkChildren = 2;   // gives every child the right-to-left layout

// The text of a string id, translated and cached; the empty text when there is none.
const wchar_t* GetString(int id);

// Uses the translation file beside the program when it exists and reads its "general" values.
void LoadLanguageFile();
// Writes (or completes) the translation file with every text of the program's resources, then
// ends the translation state.
void SaveLanguageTemplate();
// Forgets the translation file and releases the string cache; texts returned before are gone.
// For the end of the program.
void FreeLanguageFile();

// The translation file's path for this program: its own path, extension replaced by "_lng.ini".
// False when that path would not fit in capacity characters.
bool MakeLanguageFilePath(wchar_t* path, int capacity);
// The path of the translation file in use; the empty text when none is.
const wchar_t* GetLanguageFilePath();

bool IsRightToLeft();
// The charset value goes into a quoted attribute of the HTML page: only a name made of letters,
// digits, "-", "_", "." and ":" is taken; anything else leaves the default (no charset).
bool IsCharsetName(const wchar_t* text);
const wchar_t* GetLanguageCharset();
const wchar_t* GetTranslatorName();
const wchar_t* GetTranslatorUrl();

// Loads a menu from the program's resources and applies the section "menu_<number>".
HMENU TranslateMenu(int menuNumber);
// Applies the section "dialog_<number>" to a dialog's caption and controls.
void TranslateDialog(HWND dialog, int dialogNumber);
// With right-to-left layout on: marks and/or mirrors the children (flags above), then marks the
// window itself. Does nothing when the layout is left to right.
void ApplyRtlLayout(HWND window, int flags);

// The FileVersion text of a file's version resource, trimmed of blanks, into version (capacity
// characters, kVersionTextSize in the program). False when the file has no version resource.
bool ReadVersionInfo(const wchar_t* filePath, wchar_t* version, int capacity);
