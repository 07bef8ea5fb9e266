// Joining a folder and a name into fixed buffers, and walking a folder's entries.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "logs/DirectoryScan.h"
#include "logs/JoinPath.h"
#include "logs/ProfileLocator.h"
#include "tests/support/TestFolder.h"

namespace {

// Joining yields either the whole path or an empty string with a false return, never a shortened
// path. The separator is added only where the folder is not empty and does not already end in one,
// so an empty name still leaves a trailing backslash. Capacity counts the terminating null.
TEST(JoinPath, OneBackslashAndNoCut) {
    const struct {
        std::wstring folder;
        const wchar_t* name;
        int capacity;
        std::wstring expected;
    } cases[] = {
        {L"C:\\Skype", L"main.db", kMaxPath, L"C:\\Skype\\main.db"},
        {L"C:\\", L"main.db", kMaxPath, L"C:\\main.db"},
        {L"", L"main.db", kMaxPath, L"main.db"},
        {L"C:\\a", L"", kMaxPath, L"C:\\a\\"},
        {L"C:\\a", L"b", 7, L"C:\\a\\b"}, // six characters fill seven units
        {L"C:\\a", L"bc", 7, L""},        // seven would not
        {std::wstring(253, L'x'), L"Skype", kMaxPath, std::wstring(253, L'x') + L"\\Skype"}, // 259
        {std::wstring(253, L'x'), L"Skype1", kMaxPath, L""},                                 // 260
    };
    for (const auto& c : cases) {
        wchar_t result[kMaxPath + 8];
        // The marker shows whether a refused join really empties the buffer instead of leaving it
        // as it was.
        result[0] = L'?';
        bool fits = JoinPath(result, c.capacity, c.folder.c_str(), c.name);
        EXPECT_EQ(std::wstring(result), c.expected) << WideToUtf8(c.folder) << " + " << WideToUtf8(c.name);
        EXPECT_EQ(fits, !c.expected.empty());
    }
}

TEST(DirectoryScan, ListsMatchingEntriesWithFullPaths) {
    TestFolder folder;
    ASSERT_TRUE(folder.Write(L"chatmsg256.dbb", "x"));
    ASSERT_TRUE(folder.Write(L"transfer.dbb", "x"));
    ASSERT_TRUE(folder.Write(L"notes.txt", "x"));
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"sub").c_str(), nullptr));

    // Sets are compared because the order in which a folder's entries arrive depends on the file
    // system.
    std::set<std::wstring> dbb;
    DirectoryScan scan(folder.Path().c_str(), L"*.dbb");
    while (scan.Next())
        dbb.insert(scan.entryPath);
    EXPECT_EQ(dbb, (std::set<std::wstring>{folder.File(L"chatmsg256.dbb"), folder.File(L"transfer.dbb")}));
    EXPECT_FALSE(scan.Next()); // stays finished

    std::set<std::wstring> all;
    std::set<std::wstring> directories;
    DirectoryScan every(folder.Path().c_str(), L"*");
    while (every.Next()) {
        all.insert(every.entry.cFileName);
        // The entries "." and ".." carry the directory attribute too, so both tests are needed to
        // leave only "sub".
        if (every.IsDirectory() && !every.IsDotEntry())
            directories.insert(every.entry.cFileName);
    }
    EXPECT_EQ(all.count(L"."), 1u);
    EXPECT_EQ(all.count(L".."), 1u);
    // Three files, "sub" and the two dot entries.
    EXPECT_EQ(all.size(), 6u);
    EXPECT_EQ(directories, std::set<std::wstring>{L"sub"});
}

TEST(DirectoryScan, PathsThatDoNotFitFindNothing) {
    // Three characters plus kScanPathLength exceed the limit before the pattern is added, so the
    // search path stays empty and Next fails at once.
    std::wstring tooLong = L"C:\\" + std::wstring(kScanPathLength, L'x');
    DirectoryScan scan(tooLong.c_str(), L"*");
    EXPECT_EQ(scan.searchPath[0], L'\0');
    EXPECT_FALSE(scan.Next());

    DirectoryScan missing(L"C:\\no such folder here", L"*");
    EXPECT_FALSE(missing.Next());
}

} // namespace
