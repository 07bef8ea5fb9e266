// "/query" and "/queryfile" on the real program: only the entries the query keeps are exported,
// alone or split by conversation; a phrase comes through a UTF-8 file with or without its mark;
// a date that is none, a file that cannot be read or a switch without its text is a box and exit 2
// with nothing written.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/TestFolder.h"

namespace {

// Each entry writes a marker only it has: a message text, a file name, or a call's duration.
const char kHistorySql[] =
    "INSERT INTO CallMembers (id, identity, dispname, call_duration, type, status, call_name) VALUES"
    " (11, 'alice', 'Alice', 11, 1, 13, '1-1372100000'),"
    " (12, 'bob', 'Bob', 12, 2, 13, '1-1372100100');"
    "INSERT INTO Transfers (id, type, partner_handle, partner_dispname, status, starttime, filepath,"
    " filesize) VALUES (21, 2, 'bob', 'Bob', 8, 1372108000, 'C:\\flat-plan.pdf', '1');"
    "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname, chatmsg_type) VALUES"
    " (31, 1372109000, 'me', 'Me', 'msg-31 the flat in spring', '#me/$bob;1', 3),"
    " (32, 1372150000, 'bob', 'Bob', 'msg-32 <a href=\"x\">flat</a> ok', '#me/$bob;1', 3),"
    " (33, 1372300000, 'carol', 'Carol', 'msg-33 in spring the flat', '#me/$carol;2', 3);";

const char* const kMarkers[] = {"00:00:11", "00:00:12", "flat-plan.pdf", "msg-31", "msg-32", "msg-33"};

std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

std::string Utf16(const char* ascii) {
    std::string out;
    for (const char* p = ascii; *p; ++p) {
        out += *p;
        out += '\0';
    }
    return out;
}

// The markers a set of files holds, in the order of kMarkers.
std::vector<std::string> MarkersIn(const std::string& bytes) {
    std::vector<std::string> found;
    for (const char* marker : kMarkers) {
        if (bytes.find(Utf16(marker)) != std::string::npos)
            found.push_back(marker);
    }
    return found;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}

class CommandLineQuery : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program.Ready());
        ASSERT_TRUE(BuildMainDb(profile.File(L"main.db"), kHistorySql));
    }
    ProgramRun Run(const std::wstring& arguments) {
        return program.Run(arguments + L" /logsfolder " + Quoted(profile.Path()));
    }
    // Every file of the split folder, end to end.
    std::string ReadFolder(const std::wstring& folder, int& files) {
        std::string bytes;
        files = 0;
        for (const std::wstring& name : FolderEntries(folder)) {
            bytes += ReadWholeFile(folder + L"\\" + name);
            files++;
        }
        return bytes;
    }

    ProgramCopy program;
    TestFolder profile{L"query profile"};
    TestFolder output{L"query out"};
};

using Markers = std::vector<std::string>;

TEST_F(CommandLineQuery, ExportsOnlyWhatTheQueryKeepsAloneAndSplit) {
    const struct {
        const wchar_t* query; // as the command line gives it (its quotes are dropped)
        const char* file;     // the same query in a file, UTF-8
        Markers kept;
        int conversations;
    } cases[] = {
        // The link's markup is never searched: "href" finds nothing, its text "flat" does.
        {L"flat", "flat", {"flat-plan.pdf", "msg-31", "msg-32", "msg-33"}, 3},
        {L"href", "href", {}, 0},
        {L"from:bob", "from:bob", {"00:00:12", "flat-plan.pdf", "msg-32"}, 2},
        {L"type:call OR chat:carol", "type:call OR chat:carol", {"00:00:11", "00:00:12", "msg-33"}, 3},
        {L"-type:chat -alice", "-type:chat -alice", {"00:00:12", "flat-plan.pdf"}, 1},
        {nullptr, "\"the flat in spring\"", {"msg-31"}, 1},
        {nullptr, "\xEF\xBB\xBF\"in spring the\" OR \"ok", {"msg-32", "msg-33"}, 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::wstring argument;
        if (c.query) {
            argument = L"/query " + Quoted(c.query);
        } else {
            std::wstring queryFile = output.File((L"query" + std::to_wstring(n) + L".txt").c_str());
            ASSERT_TRUE(WriteBytes(queryFile, c.file));
            argument = L"/queryfile " + Quoted(queryFile);
        }
        std::wstring single = output.File((L"single" + std::to_wstring(n) + L".txt").c_str());
        ProgramRun run = Run(L"/stext " + Quoted(single) + L" " + argument);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(0, run.messageBoxes) << WideToUtf8(run.boxText);
        EXPECT_EQ(c.kept, MarkersIn(ReadWholeFile(single))) << c.file;

        std::wstring folder = output.File((L"split" + std::to_wstring(n)).c_str());
        run = Run(argument + L" /sxml " + Quoted(folder) + L" /split");
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(0u, run.exitCode);
        int files = 0;
        EXPECT_EQ(c.kept, MarkersIn(ReadFolder(folder, files))) << c.file;
        EXPECT_EQ(c.conversations, files) << c.file;
        n++;
    }
}

TEST_F(CommandLineQuery, DateThatIsNoneUnreadableFileOrNoTextWritesNothing) {
    const struct {
        std::wstring argument;
        bool boxNamesTerm;
    } cases[] = {
        {L"/query date:2013-02-30", true},
        {L"/query \"flat date:spring\"", true},
        {L"/queryfile " + Quoted(output.File(L"missing.txt")), false},
        {L"/query /utf8", false},
        {L"/queryfile", false},
    };
    for (const auto& c : cases) {
        std::wstring target = output.File(L"never.txt");
        ProgramRun run = Run(L"/stext " + Quoted(target) + L" " + c.argument);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(2u, run.exitCode);
        EXPECT_EQ(1, run.messageBoxes);
        if (c.boxNamesTerm)
            EXPECT_NE(std::wstring::npos, run.boxText.find(L"date:")) << WideToUtf8(run.boxText);
        EXPECT_FALSE(FileExists(target));
        run = Run(L"/shtml " + Quoted(output.File(L"never-split")) + L" /split " + c.argument);
        EXPECT_EQ(2u, run.exitCode);
        EXPECT_FALSE(FileExists(output.File(L"never-split")));
    }
}

} // namespace
