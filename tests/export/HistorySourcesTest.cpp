// The files a load reads, gathered once for an export of many files: every name that leads to one
// of them counts (a hard link, another case), and no other file does.
#include <gtest/gtest.h>

#include <string>

#include "export/HistorySourceFile.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(HistorySources, GatheredOnceTellTheLoadsFiles) {
    TestFolder profile(L"profile");
    TestFolder out(L"out");
    for (const wchar_t* name : {L"main.db", L"main.db-wal", L"chatmsg256.dbb", L"export.tar", L"messages.json"})
        ASSERT_TRUE(profile.Write(name, "history"));
    ASSERT_TRUE(profile.Write(L"notes.txt", "no history"));
    for (const wchar_t* name : {L"main.db", L"main.db-wal", L"chatmsg256.dbb", L"export.tar", L"messages.json",
                                L"notes.txt"}) {
        std::wstring link = out.File((std::wstring(L"link of ") + name).c_str());
        ASSERT_TRUE(CreateHardLinkW(link.c_str(), profile.File(name).c_str(), nullptr));
    }
    ASSERT_TRUE(out.Write(L"plain.html", "page"));

    HistorySources sources;
    ASSERT_TRUE(CollectHistorySources(profile.Path().c_str(), sources));
    EXPECT_EQ(5, sources.count);
    const struct {
        std::wstring path;
        bool source;
    } cases[] = {
        {out.File(L"link of main.db"), true},
        {out.File(L"LINK OF MAIN.DB-WAL"), true},
        {out.File(L"link of chatmsg256.dbb"), true},
        {out.File(L"link of export.tar"), true},
        {out.File(L"link of messages.json"), true},
        {profile.File(L"MAIN.DB"), true},
        {out.File(L"link of notes.txt"), false},
        {out.File(L"plain.html"), false},
        {out.File(L"missing.html"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.path));
        EXPECT_EQ(c.source, IsHistorySource(sources, c.path.c_str()));
        EXPECT_EQ(c.source, IsHistorySourceFile(c.path.c_str(), profile.Path().c_str()));
    }
    FreeHistorySources(sources);
    EXPECT_EQ(0, sources.count);

    // A logs folder that names the export file itself: that file alone is the history.
    ASSERT_TRUE(CollectHistorySources(profile.File(L"export.tar").c_str(), sources));
    EXPECT_EQ(1, sources.count);
    EXPECT_TRUE(IsHistorySource(sources, out.File(L"link of export.tar").c_str()));
    EXPECT_FALSE(IsHistorySource(sources, out.File(L"link of main.db").c_str()));
    FreeHistorySources(sources);
}

} // namespace
