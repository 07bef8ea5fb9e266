// The names an archive's objects are written and opened under: cleaned into one file name that
// fits the volume, and the types that may only be saved, never opened.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "export/MediaFileName.h"
#include "export/RunnableFileType.h"
#include "tests/support/TestFolder.h"

namespace {

struct BaseNameCase {
    const wchar_t* name;
    const wchar_t* fallback;
    const wchar_t* base;
    const wchar_t* extension;
};

const BaseNameCase kCleanedNames[] = {
    {L"report.pdf", L".pdf", L"report", L".pdf"},
    {L"photo", L".jpg", L"photo", L".jpg"},
    {L"", L".jpeg", L"_", L".jpeg"},
    {nullptr, nullptr, L"_", L""},
    {L"..\\..\\Windows\\evil.dll", L".1", L".._.._Windows_evil", L".dll"},
    {L"../../etc/passwd", nullptr, L".._.._etc_passwd", L""},
    {L"a.b/c", L".jpg", L"a.b_c", L".jpg"},
    {L"dir/.hidden", nullptr, L"dir_.hidden", L""},
    {L"C:\\Users\\x.txt", nullptr, L"C__Users_x", L".txt"},
    {L"\\\\server\\share\\a.doc", nullptr, L"__server_share_a", L".doc"},
    {L"..", L".jpg", L"_", L".jpg"},
    {L"CON", L".jpg", L"_CON", L".jpg"},
    {L"nul.txt", nullptr, L"_nul", L".txt"},
    {L"com1.tar.gz", nullptr, L"_com1.tar", L".gz"},
    {L"a:b<c>|?*\".png", nullptr, L"a_b_c_____", L".png"},
    {L"setup.exe. . ", nullptr, L"setup", L".exe"},
    {L"notes.txt:hidden.exe", nullptr, L"notes.txt_hidden", L".exe"},
    {L".bashrc", nullptr, L".bashrc", L""},
    {L"tab\there.txt", nullptr, L"tab_here", L".txt"},
    {L"x.averyveryverylongext", L".bin", L"x.averyveryverylongext", L".bin"},
};

TEST(MediaFileName, CleansEveryNameIntoOneFileNameInsideItsFolder) {
    for (const BaseNameCase& c : kCleanedNames) {
        wchar_t base[kConversationFileBaseSize];
        wchar_t extension[kMediaExtensionSize];
        MakeMediaBaseName(c.name, c.fallback, kConversationNameLimit, base, extension);
        EXPECT_STREQ(c.base, base) << (c.name ? c.name : L"(null)");
        EXPECT_STREQ(c.extension, extension) << (c.name ? c.name : L"(null)");
    }
}

size_t Utf8Size(const std::wstring& text) {
    return WideToUtf8(text).size();
}

TEST(MediaFileName, LongNamesFitTheVolumeWithARepeatNumberAndKeepTheirExtension) {
    struct {
        std::wstring name;
        size_t maxBaseUnits;
    } cases[] = {
        {std::wstring(300, L'a') + L".jpg", kConversationNameLimit},
        {std::wstring(300, L'\x4E2D') + L".jpg", 80},                  // three bytes each
        {std::wstring(150, L'\xD83D') + L".png", kConversationNameLimit}, // lone halves
    };
    for (auto& c : cases) {
        wchar_t base[kConversationFileBaseSize];
        wchar_t extension[kMediaExtensionSize];
        MakeMediaBaseName(c.name.c_str(), nullptr, kConversationNameLimit, base, extension);
        std::wstring longest = std::wstring(base) + L" (1234567)" + extension;
        EXPECT_LE(Utf8Size(longest), 255u);
        EXPECT_LE(std::wcslen(base), c.maxBaseUnits);
        EXPECT_STREQ(c.name.substr(c.name.size() - 4).c_str(), extension);
    }
    // A pair is never cut in half.
    std::wstring pairs;
    for (int i = 0; i < 100; i++)
        pairs += L"\xD83D\xDE00";
    wchar_t base[kConversationFileBaseSize];
    wchar_t extension[kMediaExtensionSize];
    MakeMediaBaseName((pairs + L".gif").c_str(), nullptr, kConversationNameLimit, base, extension);
    size_t length = std::wcslen(base);
    EXPECT_EQ(0u, length % 2);
    EXPECT_LE(Utf8Size(std::wstring(base) + L" (1234567).gif"), 255u);
    // The caller's limit (a long folder path) cuts further.
    MakeMediaBaseName(L"abcdefghij.txt", nullptr, 4, base, extension);
    EXPECT_STREQ(L"abcd", base);
}

TEST(MediaFileName, CountsUtf8BytesWithoutSplittingPairs) {
    struct {
        const wchar_t* text;
        int maxBytes;
        int units;
    } cases[] = {
        {L"abc", 2, 2},           {L"\x00E9\x00E9", 3, 1}, {L"\x4E2D\x6587", 5, 1},
        {L"\xD83D\xDE00x", 3, 0}, {L"\xD83D\xDE00x", 4, 2}, {L"\xDE00x", 3, 1},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.units, UnitsWithinUtf8Bytes(c.text, static_cast<int>(std::wcslen(c.text)), c.maxBytes))
            << c.text;
}

TEST(RunnableFileType, NamesTheShellWouldRunAreRefusedWhateverTheirCase) {
    const struct {
        const wchar_t* name;
        bool runnable;
    } cases[] = {
        {L"setup.exe", true},        {L"SETUP.EXE", true},      {L"x.Com", true},
        {L"run.bat", true},          {L"run.cmd", true},        {L"s.scr", true},
        {L"p.pif", true},            {L"i.msi", true},          {L"a.js", true},
        {L"a.jse", true},            {L"a.vbs", true},          {L"a.vbe", true},
        {L"a.wsf", true},            {L"a.ps1", true},          {L"a.hta", true},
        {L"a.lnk", true},            {L"a.url", true},          {L"a.reg", true},
        {L"a.cpl", true},            {L"a.jar", true},          {L"a.msp", true},
        {L"a.mst", true},            {L"a.gadget", true},       {L"a.application", true},
        {L"a.appref-ms", true},      {L"a.psc1", true},         {L"a.ws", true},
        {L"a.wsc", true},            {L"a.wsh", true},          {L"a.vb", true},
        {L"a.shb", true},            {L"a.shs", true},          {L"a.scf", true},
        {L"a.inf", true},            {L"a.ins", true},          {L"a.isp", true},
        {L"a.msc", true},            {L"a.sct", true},          {L"a.job", true},
        {L"a.chm", true},            {L"a.settingcontent-ms", true},
        {L"setup.exe.", true},       {L"setup.exe . .", true},  {L"photo.jpg.exe", true},
        {L"photo.jpg", false},       {L"report.pdf", false},    {L"notes.txt", false},
        {L"exe", false},             {L"archive.exe.zip", false},
        {L"no extension", false},    {L"", false},              {nullptr, false},
        {L"folder.exe\\file", false}, {L"a.exex", false},       {L"a.ex", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.runnable, IsRunnableFileName(c.name)) << (c.name ? c.name : L"(null)");
}

} // namespace
