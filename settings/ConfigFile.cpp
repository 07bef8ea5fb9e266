#include "settings/ConfigFile.h"

#include <windows.h>

#include "common/BoundedText.h"

namespace {
constexpr int kNumberTextSize = 16; // "-2147483648" and the terminator
}

ConfigFile::ConfigFile(bool saving, const wchar_t* path) : saving(saving ? 1 : 0) {
    CopyText(this->path, path);
    CopyText(section, L"General");
    if (saving) {
        // The profile functions only add and replace keys; starting from an empty file drops
        // whatever an older version or a hand edit left behind.
        HANDLE file =
            CreateFileW(this->path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
}

int ConfigFile::ExchangeUInt(const wchar_t* key, uint32_t& value, uint32_t defaultValue) {
    int32_t signedValue = static_cast<int32_t>(value);
    ExchangeInt(key, signedValue, static_cast<int32_t>(defaultValue));
    value = static_cast<uint32_t>(signedValue);
    return 1;
}

int ConfigFile::ExchangeBool(const wchar_t* key, int32_t& value, int32_t defaultValue) {
    return ExchangeInt(key, value, defaultValue);
}

int ConfigFile::ExchangeInt(const wchar_t* key, int32_t& value, int32_t defaultValue) {
    if (saving) {
        wchar_t text[kNumberTextSize];
        FormatText(text, L"%d", static_cast<int>(value));
        WritePrivateProfileStringW(section, key, text, path);
    } else {
        value = static_cast<int32_t>(GetPrivateProfileIntW(section, key, defaultValue, path));
    }
    return 1;
}

int ConfigFile::ExchangeBytes(const wchar_t* key, void* bytes, int length) {
    wchar_t text[kHexTextSize];
    if (saving) {
        BytesToHex(bytes, length, text, kHexTextSize);
        WritePrivateProfileStringW(section, key, text, path);
        return 1;
    }
    GetPrivateProfileStringW(section, key, L"", text, kHexTextSize, path);
    if (!text[0])
        return 0;
    if (length > kMaxHexBytes)
        length = kMaxHexBytes;
    HexToBytes(text, bytes, length);
    return 1;
}

int ConfigFile::ExchangeString(const wchar_t* key, wchar_t* buffer, const wchar_t* defaultValue,
                               int capacity) {
    if (saving)
        WritePrivateProfileStringW(section, key, buffer, path);
    else
        GetPrivateProfileStringW(section, key, defaultValue, buffer, static_cast<DWORD>(capacity), path);
    return 1;
}

int ConfigFile::ExchangeWord(const wchar_t* key, uint16_t& value, uint16_t defaultValue) {
    int32_t wide = value;
    ExchangeInt(key, wide, defaultValue);
    value = static_cast<uint16_t>(wide & 0xFFFF);
    return 1;
}

int ConfigFile::ExchangeShort(const wchar_t* key, int16_t& value, int16_t defaultValue) {
    uint32_t wide = static_cast<uint32_t>(static_cast<int32_t>(value));
    ExchangeUInt(key, wide, static_cast<uint32_t>(static_cast<int32_t>(defaultValue)));
    value = static_cast<int16_t>(wide & 0xFFFF);
    return 1;
}

int ConfigFile::DeleteValue(const wchar_t* key) {
    WritePrivateProfileStringW(section, key, nullptr, path);
    return 1;
}
