// A file once opened by a split is never opened again, whatever name leads to it; an older file of
// the same name is emptied and written as a new one would be.
#include <gtest/gtest.h>

#include <string>

#include "export/WrittenFileSet.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(WrittenFileSet, AFileOfThisRunIsNeverOpenedAgain) {
    TestFolder folder(L"written");
    ASSERT_TRUE(folder.Write(L"older.txt", "from before"));
    WrittenFileSet written;
    struct Case {
        const wchar_t* name;
        int opened;
        bool created;
    } cases[] = {
        {L"new.txt", 1, true},
        {L"older.txt", 1, false}, // there before this run: replaced
        {L"NEW.TXT", -1, false},  // the same file by another case
        {L"link.txt", -1, false}, // a second name for it, made below
        {L"other.txt", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.name));
        if (std::wstring(c.name) == L"link.txt") {
            ASSERT_TRUE(CreateHardLinkW(folder.File(L"link.txt").c_str(), folder.File(L"new.txt").c_str(), nullptr));
        }
        OutputFile file;
        bool created = false;
        EXPECT_EQ(c.opened, OpenUnwrittenFile(written, file, folder.File(c.name).c_str(), created));
        EXPECT_EQ(c.created, created);
        if (c.opened > 0) {
            ASSERT_TRUE(AppendOutputBytes(file, "x", 1));
            ASSERT_TRUE(CloseOutputFile(file));
        }
    }
    EXPECT_EQ(3, written.count);
    EXPECT_EQ("x", folder.Read(L"older.txt"));
    EXPECT_EQ("x", folder.Read(L"new.txt"));
    FreeWrittenFiles(written);
}

} // namespace
