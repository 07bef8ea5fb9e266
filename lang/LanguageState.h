// The translation state shared by the files of lang/: which file is in use, the current section,
// and reading and writing its keys with the platform's private-profile functions.
#pragma once

#include <windows.h>

constexpr int kLanguagePathSize = 260;   // 259 characters and the terminator
constexpr int kLanguageSectionSize = 64; // 63 characters and the terminator
constexpr int kLanguageValueSize = 4096; // every key value is read into a buffer this size

// True while a translation file is in use.
bool UsingLanguageFile();
// Makes path the file in use (the empty text or null: none).
void SetLanguageFile(const wchar_t* path);
// The current section becomes prefix followed by the decimal number (or prefix alone when the
// number is negative).
void SetLanguageSection(const wchar_t* prefix, int number);
// The value of key in the current section; false (and value empty) when absent or empty.
bool ReadLanguageValue(const wchar_t* key, wchar_t* value, int capacity);
bool ReadLanguageNumber(int key, wchar_t* value, int capacity);
void WriteLanguageValue(const wchar_t* key, const wchar_t* value);
// Writes only when the key is absent or empty, so a translator's text is never overwritten.
void WriteLanguageValueIfAbsent(const wchar_t* key, const wchar_t* value);
void WriteLanguageNumberIfAbsent(int key, const wchar_t* value);

// Releases the string cache (StringCache.cpp).
void FreeStringCache();
