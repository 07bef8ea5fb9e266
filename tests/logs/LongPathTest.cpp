// The form in which the loader hands paths to the system: as given while they fit the classic
// limit, in the "\\?\" form past it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "logs/LongPath.h"
#include "tests/support/TestFolder.h"

namespace {

// Checks that MakeLongPath leaves paths of up to 259 characters as they are, gives longer ones the
// prefix, and reports failure when no result fits. This helper turns a failure into the text
// "(none)", so good and bad inputs can share one table. The relative-path test also uses
// LongPathAttributes on a deep folder, and changes the current directory of the process while it
// does so.
std::wstring LongPathOf(const std::wstring& path, int capacity = kLongPathSize) {
    std::wstring out(static_cast<size_t>(capacity), L'#');
    if (!MakeLongPath(&out[0], capacity, path.c_str()))
        return L"(none)";
    out.resize(wcslen(out.c_str()));
    return out;
}

TEST(LongPath, ClassicPathsStayAndLongerOnesGetThePrefix) {
    // 3 + 256 = 259 characters, which with the terminator exactly fill MAX_PATH; one more
    // character brings the prefix.
    const std::wstring folder259 = L"C:\\" + std::wstring(256, L'a');
    const std::wstring longFolder = L"C:\\" + std::wstring(200, L'a') + L"\\" + std::wstring(200, L'b');
    const std::wstring longShare = L"\\\\server\\share\\" + std::wstring(300, L'c');
    const struct {
        const char* what;
        std::wstring path;
        std::wstring expected;
    } cases[] = {
        {"short local path", L"C:\\profile\\main.db", L"C:\\profile\\main.db"},
        {"259 characters", folder259, folder259},
        {"260 characters", folder259 + L"b", L"\\\\?\\" + folder259 + L"b"},
        {"long local path", longFolder + L"\\main.db", L"\\\\?\\" + longFolder + L"\\main.db"},
        {"dots and forward slashes resolved first", longFolder + L"\\x\\..\\.\\main.db",
         L"\\\\?\\" + longFolder + L"\\main.db"},
        {"long share", longShare, L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'c')},
        {"already long", L"\\\\?\\C:\\x", L"\\\\?\\C:\\x"},
        {"device path", L"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
        {"empty", L"", L"(none)"},
        {"longer than the system takes", L"C:\\" + std::wstring(kLongPathSize, L'z'), L"(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LongPathOf(c.path), c.expected) << c.what;
    // The path has 404 characters, so a buffer of 100 must make the call fail instead of cutting
    // the path short.
    EXPECT_EQ(LongPathOf(longFolder, 100), L"(none)");
}

TEST(LongPath, RelativePathsAreMadeFullWhenTheyGrowLong) {
    TestFolder folder;
    std::wstring deep = folder.Path();
    while (deep.size() < 300) {
        deep += L"\\" + std::wstring(90, L'd');
        // The prefix is needed once the growing path passes the classic limit.
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
    }
    wchar_t previous[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.Path().c_str()));
    std::wstring relative = deep.substr(folder.Path().size() + 1) + L"\\main.db";
    EXPECT_EQ(LongPathOf(relative), L"\\\\?\\" + deep + L"\\main.db");
    // Dropping the last 8 characters, "\main.db", leaves the deepest folder, which exists; the
    // file itself was never created.
    EXPECT_EQ(LongPathAttributes(relative.substr(0, relative.size() - 8).c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(LongPathAttributes(relative.c_str()), INVALID_FILE_ATTRIBUTES);
    // The directory is process-wide, and Windows does not remove a folder that is still current.
    SetCurrentDirectoryW(previous);
    // Goes from the deepest level upwards, since RemoveDirectoryW takes only empty folders.
    for (std::wstring level = deep; level.size() > folder.Path().size(); level.resize(level.rfind(L'\\')))
        RemoveDirectoryW((L"\\\\?\\" + level).c_str());
}

} // namespace
