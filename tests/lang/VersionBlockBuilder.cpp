/*
 * Assembles a version resource from the inside out: values become string nodes, these fill table
 * nodes, and the tables go under the root next to the optional translation list. A node records
 * its own size including its children, so the children must be finished first. The finished bytes
 * are then stored in a copy of the running program, which gives tests a real file to read.
 */
#include "VersionBlockBuilder.h"

#include <windows.h>

namespace {

void Pad(std::string& out) {
    while (out.size() % 4)
        out.push_back('\0');
}

void AppendWide(std::string& out, const std::wstring& text) {
    out.append(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
}

// One node: length, value length (characters for text, bytes for binary), type, key, value,
// children; each part starts on a 32-bit boundary of the block.
std::string Node(const std::wstring& key, const std::string& value, int valueLength, bool text,
                 const std::string& children) {
    // Room for three 16-bit fields, filled in at the end when the size is known. For one
    // Translation pair, 6 bytes plus 24 for the key make 30, padded to 32, and 4 of value give a
    // length of 36.
    std::string out(6, '\0');
    AppendWide(out, key);
    Pad(out);
    out += value;
    Pad(out);
    out += children;
    auto put = [&](size_t at, size_t v) {
        out[at] = static_cast<char>(v & 0xFF);
        out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    put(0, out.size());
    put(2, static_cast<size_t>(valueLength));
    put(4, text ? 1 : 0);
    return out;
}

std::string Pad4(std::string s) {
    Pad(s);
    return s;
}

} // namespace

std::string BuildVersionBlock(const VersionResource& resource) {
    std::string tables;
    for (const VersionTable& table : resource.tables) {
        std::string strings;
        for (const auto& value : table.values) {
            std::string text;
            AppendWide(text, value.second);
            // The count includes the terminator, so "3.0" is recorded as 4 characters.
            strings += Pad4(Node(value.first, text, static_cast<int>(value.second.size() + 1), true, ""));
        }
        tables += Pad4(Node(table.key, "", 0, true, strings));
    }
    VS_FIXEDFILEINFO fixed = {};
    fixed.dwSignature = VS_FFI_SIGNATURE;
    fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
    std::string children = Pad4(Node(L"StringFileInfo", "", 0, true, tables));
    if (!resource.translations.empty()) {
        std::string pairs;
        for (const auto& pair : resource.translations) {
            WORD words[2] = {pair.first, pair.second};
            pairs.append(reinterpret_cast<const char*>(words), sizeof(words));
        }
        std::string var = Pad4(Node(L"Translation", pairs, static_cast<int>(pairs.size()), false, ""));
        children += Pad4(Node(L"VarFileInfo", "", 0, true, var));
    }
    std::string fixedBytes(reinterpret_cast<const char*>(&fixed), sizeof(fixed));
    return Node(L"VS_VERSION_INFO", fixedBytes, sizeof(fixed), false, children);
}

bool WriteProgramWithVersion(const std::wstring& path, const std::string& block) {
    wchar_t self[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, self, MAX_PATH) || !CopyFileW(self, path.c_str(), FALSE))
        return false;
    // TRUE drops the resources copied along with the program, so an empty block leaves none, not
    // even the program's own version.
    HANDLE update = BeginUpdateResourceW(path.c_str(), TRUE);
    if (!update)
        return false;
    if (!block.empty() &&
        !UpdateResourceW(update, RT_VERSION, MAKEINTRESOURCEW(1),
                         MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), const_cast<char*>(block.data()),
                         static_cast<DWORD>(block.size()))) {
        // TRUE discards the changes and closes the handle; the plain copy stays at path.
        EndUpdateResourceW(update, TRUE);
        return false;
    }
    return EndUpdateResourceW(update, FALSE) != FALSE;
}
