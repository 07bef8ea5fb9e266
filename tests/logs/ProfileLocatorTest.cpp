// Finding the application-data folder and the profile that was written to last.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "logs/ProfileLocator.h"
#include "tests/support/TestFolder.h"

namespace {

using SpecialFolderPath = BOOL(WINAPI*)(HWND, LPWSTR, int, BOOL);

// The folder that the stand-in for the shell reports, or none when empty.
std::wstring fakeAppData;

// Answers just the one question the locator is expected to ask, the application-data folder
// without creating it, and fails on anything else. A path of MAX_PATH characters or more is
// refused, as the caller's buffer would have no room for the terminator.
BOOL WINAPI FakeSpecialFolderPath(HWND, LPWSTR path, int csidl, BOOL create) {
    if (csidl != CSIDL_APPDATA || create || fakeAppData.empty() || fakeAppData.size() >= MAX_PATH)
        return FALSE;
    // Runs up to and including size(), so the terminator is copied too.
    for (size_t i = 0; i <= fakeAppData.size(); ++i)
        path[i] = fakeAppData.c_str()[i];
    return TRUE;
}

// Looks up the real shell function. The library is not released, so the returned pointer stays
// valid for the rest of the process.
SpecialFolderPath ShellFunction() {
    return reinterpret_cast<SpecialFolderPath>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"shell32.dll"), "SHGetSpecialFolderPathW")));
}

class ProfileLocator : public ::testing::Test {
  protected:
    void SetUp() override { SetSpecialFolderPathFunction(reinterpret_cast<void*>(&FakeSpecialFolderPath)); }
    // The function pointer and fakeAppData outlive the fixture, so both are reset or they would
    // carry over into the next test.
    void TearDown() override {
        SetSpecialFolderPathFunction(nullptr);
        fakeAppData.clear();
    }

    // Creates Skype\<profile>\<name> under the application-data folder, written at the time given
    // in whole seconds after 2013-01-01 (a folder when the name ends with a backslash).
    void AddEntry(const std::wstring& profile, const std::wstring& name, int seconds) {
        std::wstring folder = appData.File(L"Skype\\") + profile;
        // Parent before child, as CreateDirectoryW makes one level at a time. The results are
        // ignored because both folders already exist from the second entry of a profile on.
        CreateDirectoryW(appData.File(L"Skype").c_str(), nullptr);
        CreateDirectoryW(folder.c_str(), nullptr);
        std::wstring path = folder + L"\\" + name;
        bool isFolder = !name.empty() && name.back() == L'\\';
        if (isFolder)
            ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
        else
            ASSERT_TRUE(WriteWholeFile(path, "x"));
        // Opening a folder needs FILE_FLAG_BACKUP_SEMANTICS, and SetFileTime needs the right to
        // write attributes. This comes after the file is written, since a later write would
        // replace the time.
        HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        // An ASSERT here leaves AddEntry but not the test that called it.
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        ULARGE_INTEGER t;
        // File times count units of 100 ns, so a second is 10,000,000 of them and an entry at 100
        // lies 1,000,000,000 above the base. The cases rely on the order of the times, not on the
        // base itself.
        t.QuadPart = 130013280000000000ULL + static_cast<ULONGLONG>(seconds) * 10000000ULL;
        FILETIME ft = {t.LowPart, t.HighPart};
        ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
        CloseHandle(h);
    }

    // Points the fake at the test's folder on each call, so a test that wants no application-data
    // folder must call FindNewestProfile itself. The buffer starts uninitialised: even when no
    // profile is found, a terminator has to be written.
    std::wstring Newest() {
        fakeAppData = appData.Path();
        wchar_t folder[kMaxPath];
        FindNewestProfile(folder);
        return folder;
    }

    TestFolder appData{L"appdata"};
};

struct Entry {
    const wchar_t* profile;
    const wchar_t* name;
    int seconds;
};

// A profile counts with its newest history file: with 100 and 10 against 60 and 150, b wins by
// 150. The name must end in .db or in .db plus one character, which leaves out main.db-journal,
// .dbbak and .db2x despite their later times.
TEST_F(ProfileLocator, ChoosesTheProfileWithTheNewestHistoryFile) {
    const struct {
        const char* what;
        std::vector<Entry> entries;
        const wchar_t* expected; // profile name, or empty for none
    } cases[] = {
        {"newest main.db", {{L"zeta", L"main.db", 100}, {L"alpha", L"main.db", 50}}, L"zeta"},
        {"newest .dbb", {{L"zeta", L"main.db", 100}, {L"alpha", L"chatmsg256.dbb", 200}}, L"alpha"},
        {"newest of several files",
         {{L"a", L"main.db", 100},
          {L"a", L"chatmsg256.dbb", 10},
          {L"b", L"main.db", 60},
          {L"b", L"user256.dbb", 150}},
         L"b"},
        {"other files do not count",
         {{L"a", L"main.db", 100},
          {L"b", L"main.db", 50},
          {L"b", L"config.xml", 900},
          {L"b", L"main.db-journal", 900},
          {L"b", L"backup.dbbak", 900},
          {L"b", L"keys.db2x", 900}},
         L"a"},
        {"names in any case, any single character after .db",
         {{L"a", L"MAIN.DB", 100}, {L"b", L"chatmsg256.DBB", 150}, {L"c", L"x.dbf", 120}},
         L"b"},
        {"a folder named like a history file counts",
         {{L"a", L"main.db", 100}, {L"b", L"old.dbb\\", 300}},
         L"b"},
        {"only files without history", {{L"a", L"config.xml", 100}, {L"b", L"chatsync\\", 100}}, L""},
        {"Chinese profile name", {{L"张三", L"main.db", 500}, {L"li.si", L"main.db", 400}}, L"张三"},
    };
    for (const auto& c : cases) {
        // The fixture lives through all rows, so the old tree has to go first; otherwise the file
        // at 200 from the second row would beat the 150 of the third.
        RemoveTree(appData.File(L"Skype"));
        for (const Entry& e : c.entries)
            AddEntry(e.profile, e.name, e.seconds);
        // An empty expected name stands for no profile and must not turn into the path of the
        // client folder.
        std::wstring expected = *c.expected ? appData.File(L"Skype\\") + c.expected : L"";
        EXPECT_EQ(Newest(), expected) << c.what;
    }
}

TEST_F(ProfileLocator, FilesBesideTheProfilesAreNotProfiles) {
    AddEntry(L"p", L"main.db", 10);
    ASSERT_TRUE(WriteWholeFile(appData.File(L"Skype\\shared.xml"), "x"));
    // This file carries the present time, far later than the one given to p, so it would win if
    // files beside the profiles were considered.
    ASSERT_TRUE(WriteWholeFile(appData.File(L"Skype\\main.db"), "x"));
    EXPECT_EQ(Newest(), appData.File(L"Skype\\p"));
}

TEST_F(ProfileLocator, NoClientFolderGivesNoProfile) {
    EXPECT_EQ(Newest(), L"");
}

TEST_F(ProfileLocator, WithoutTheApplicationDataFolderSearchesTheCurrentDirectory) {
    AddEntry(L"p", L"main.db", 10);
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(appData.Path().c_str()));
    fakeAppData.clear(); // the shell knows no folder
    wchar_t folder[kMaxPath];
    FindNewestProfile(folder);
    // The working directory belongs to the whole process, and Windows does not let a folder be
    // removed while it is current. It is therefore restored before the check.
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(std::wstring(folder), L"Skype\\p");
}

TEST_F(ProfileLocator, AppDataFromTheShellOrFromTheRegistry) {
    SpecialFolderPath shell = ShellFunction();
    ASSERT_NE(shell, nullptr);
    wchar_t expected[MAX_PATH] = {};
    ASSERT_TRUE(shell(nullptr, expected, CSIDL_APPDATA, FALSE));
    ASSERT_NE(expected[0], L'\0');

    wchar_t folder[kMaxPath];
    SetSpecialFolderPathFunction(reinterpret_cast<void*>(shell));
    EXPECT_TRUE(GetAppDataFolder(folder));
    EXPECT_EQ(std::wstring(folder), expected);

    // Systems without the shell function keep the folder in the registry.
    SetSpecialFolderPathFunction(nullptr);
    // The marker shows that the call really writes the buffer and the earlier result is not just
    // left standing.
    folder[0] = L'?';
    EXPECT_TRUE(GetAppDataFolder(folder));
    EXPECT_EQ(std::wstring(folder), expected);

    fakeAppData.clear();
    SetSpecialFolderPathFunction(reinterpret_cast<void*>(&FakeSpecialFolderPath));
    folder[0] = L'?';
    // The registry was just shown to hold the folder, yet a shell function that is present and
    // fails gives no folder: the registry is used when there is no function, not when it fails.
    EXPECT_FALSE(GetAppDataFolder(folder));
    EXPECT_EQ(folder[0], L'\0');
}

} // namespace
