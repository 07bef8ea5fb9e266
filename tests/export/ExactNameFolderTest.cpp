// The form of a folder whose new names Wine looks up by their exact spelling leads to the very
// folder its Windows path names, also through names that are not ASCII; without Wine there is none.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "export/ExactNameFolder.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(ExactNameFolder, LeadsToTheSameFolder) {
    if (!GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")) {
        wchar_t exact[kExactFolderSize];
        EXPECT_FALSE(MakeExactNameFolder(L"C:\\", exact));
        EXPECT_EQ(exact[0], L'\0');
        GTEST_SKIP() << "not under Wine: no exact form";
    }
    TestFolder root(L"exact");
    for (const wchar_t* name : {L"plain", L"会话 Zoë", L"with space."}) {
        SCOPED_TRACE(WideToUtf8(name));
        std::wstring folder = root.File(name);
        // The system drops a trailing dot, as it does for the split's own folder.
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        wchar_t exact[kExactFolderSize];
        ASSERT_TRUE(MakeExactNameFolder(folder.c_str(), exact));
        EXPECT_EQ(std::wstring(exact).rfind(L"\\\\?\\unix\\", 0), 0u);
        std::wstring through = std::wstring(exact) + L"\\Ann (1).html";
        HANDLE file = CreateFileW(through.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, "page", 4, &written, nullptr));
        CloseHandle(file);
        EXPECT_EQ(ReadWholeFile(folder + L"\\Ann (1).html"), "page");
    }
    wchar_t exact[kExactFolderSize];
    EXPECT_FALSE(MakeExactNameFolder(root.File(L"missing").c_str(), exact));
    EXPECT_EQ(exact[0], L'\0');
    EXPECT_FALSE(MakeExactNameFolder(L"", exact));
}

} // namespace
