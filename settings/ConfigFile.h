// Reads or writes the configuration file beside the program. A ConfigFile is made for one
// direction; the same sequence of Exchange calls then loads every value or saves it.
#pragma once

#include <cstdint>

class MainWindow;

class ConfigFile {
  public:
    // When saving, creates the file anew and empty first.
    ConfigFile(bool saving, const wchar_t* path);
    virtual ~ConfigFile() = default;

    virtual int ExchangeUInt(const wchar_t* key, uint32_t& value, uint32_t defaultValue);
    virtual int ExchangeBool(const wchar_t* key, int32_t& value, int32_t defaultValue);
    virtual int ExchangeInt(const wchar_t* key, int32_t& value, int32_t defaultValue);
    // Loading: nonzero when the key had any text.
    virtual int ExchangeBytes(const wchar_t* key, void* bytes, int length);
    virtual int ExchangeString(const wchar_t* key, wchar_t* buffer, const wchar_t* defaultValue,
                               int capacity);
    virtual int ExchangeWord(const wchar_t* key, uint16_t& value, uint16_t defaultValue);
    virtual int ExchangeShort(const wchar_t* key, int16_t& value, int16_t defaultValue);
    virtual int DeleteValue(const wchar_t* key);

    int saving;
    wchar_t path[260];
    wchar_t section[32];
};

// Bytes as "2C 00 ..." (upper-case pairs, one space between, none after the last). Writes at most
// capacity - 1 characters plus the terminator; blocks longer than kMaxHexBytes are cut.
constexpr int kMaxHexBytes = 2730;
constexpr int kHexTextSize = kMaxHexBytes * 3; // the longest hex text and its terminator
void BytesToHex(const void* bytes, int length, wchar_t* text, int capacity);
// Skips spaces, takes two characters as one byte, stops at length bytes or the end of the text.
// Returns how many bytes were replaced; the rest of the block stays as it was.
int HexToBytes(const wchar_t* text, void* bytes, int length);

// The program's path cut at its last "." and followed by ".cfg", into a buffer of 260 units. False
// when the program's path or the result does not fit.
bool GetConfigFilePath(wchar_t* path);

// The whole exchange of options, window placement, columns and sort order. window may be a main
// window object without a window (command-line export).
void LoadSaveSettings(MainWindow& window, bool saving);
// The same exchange with the file named by path (null: the file is neither read nor written).
void LoadSaveSettings(MainWindow& window, bool saving, const wchar_t* path);
void ApplyWindowPos(MainWindow& window);
