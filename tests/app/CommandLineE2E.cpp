// The real program run under Wine with command-line arguments: which switch exports what, the
// modes that end without exporting, and the error box of an output file that cannot be written.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "lang/LanguageFile.h"
#include "logs/LogRow.h"
#include "res/resource.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/DbbWriter.h"
#include "tests/support/ExportArchiveWriter.h"
#include "tests/support/LongFolder.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/TestFolder.h"

namespace {

// One entry of each kind, each with a marker text that every format writes as it is.
const char kProfileSql[] =
    "INSERT INTO CallMembers (id, identity, dispname, call_duration, type, status, call_name)"
    " VALUES (11, 'caller.in', 'Incoming Caller', 65, 1, 13, '1-1372107433');"
    "INSERT INTO CallMembers (id, identity, dispname, call_duration, type, status, call_name)"
    " VALUES (12, 'caller.out', 'Outgoing Caller', 5, 2, 13, '1-1372107500');"
    "INSERT INTO Transfers (id, type, partner_handle, partner_dispname, status, starttime, filepath,"
    " filesize) VALUES (21, 2, 'file.peer', 'File Peer', 8, 1372108000, 'C:\\docs\\report.pdf', '1234');"
    "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname, chatmsg_type)"
    " VALUES (31, 1372109000, 'chat.author', 'Chat Author', 'message body marker', '#chat/$id', 3);";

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

bool Contains(const std::string& bytes, const std::string& part) {
    return bytes.find(part) != std::string::npos;
}

class CommandLineExport : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program.Ready()) << "cannot copy the program from " << CQ_PROGRAM_PATH;
        ASSERT_TRUE(BuildMainDb(profile.File(L"main.db"), kProfileSql));
    }

    // Runs an export into the output folder and expects a clean end without any box.
    std::string Export(const std::wstring& switches, const wchar_t* outputName) {
        ProgramRun run = program.Run(switches + L" " + Quoted(output.File(outputName)) + L" /logsfolder " +
                                     Quoted(profile.Path()));
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(0, run.messageBoxes) << "box: " << WideToUtf8(run.boxText);
        EXPECT_EQ(0, run.windowsClosed);
        return output.Read(outputName);
    }

    ProgramCopy program;
    // A blank in the folder's name: it reaches the program as one quoted argument.
    TestFolder profile{L"my profile"};
    TestFolder output{L"out"};
};

TEST_F(CommandLineExport, EachSwitchWritesItsFormatWithAllEntries) {
    struct Case {
        const wchar_t* switchText;
        const wchar_t* file;
        bool utf16;        // UTF-16LE with FF FE, else ANSI without a mark
        const char* frame; // a text only that format writes, or null
    } cases[] = {
        {L"/stext", L"a.txt", true, nullptr},    {L"/stab", L"a.tab", true, "\t"},
        {L"/STABULAR", L"b.txt", true, nullptr}, {L"/scomma", L"a.csv", false, ","},
        {L"/shtml", L"a.html", true, "<table"},  {L"/sverhtml", L"b.html", true, "<table"},
        {L"/sxml", L"a.xml", true, "<?xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.switchText));
        std::string bytes = Export(c.switchText, c.file);
        ASSERT_GE(bytes.size(), 2u);
        auto text = [&](const char* ascii) { return c.utf16 ? Utf16(ascii) : std::string(ascii); };
        EXPECT_EQ(c.utf16, bytes.compare(0, 2, "\xFF\xFE") == 0);
        for (const char* marker : {"caller.in", "Outgoing Caller", "report.pdf", "message body marker"}) {
            EXPECT_TRUE(Contains(bytes, text(marker))) << marker;
        }
        if (c.frame) {
            EXPECT_TRUE(Contains(bytes, text(c.frame))) << c.frame;
        }
        EXPECT_TRUE(Contains(bytes, text("\r\n")));
    }
    // The export reads settings but never writes them.
    EXPECT_EQ(L"Chronoquaint.exe", ListFolder(program.Folder()));
}

TEST_F(CommandLineExport, LaterSwitchReplacesEarlierOne) {
    std::string xml = Export(L"/shtml " + Quoted(output.File(L"a.html")) + L" /sxml", L"b.xml");
    EXPECT_TRUE(Contains(xml, Utf16("<?xml")));
    EXPECT_TRUE(Contains(xml, Utf16("caller.in")));
    EXPECT_EQ(L"b.xml", ListFolder(output.Path()));
}

TEST_F(CommandLineExport, ConfigurationDecidesKindsWithOrWithoutNoSaveLoad) {
    // Chat messages and sent files switched off: only the two calls remain.
    const char config[] = "[General]\r\nShowChatMessages=0\r\nShowSendFiles=0\r\n";
    ASSERT_TRUE(WriteWholeFile(program.File(L"Chronoquaint.cfg"), config));
    std::string plain = Export(L"/stab", L"plain.txt");
    std::string noSaveLoad = Export(L"/nosaveload /stab", L"nosaveload.txt");
    EXPECT_TRUE(Contains(plain, Utf16("caller.in")));
    EXPECT_TRUE(Contains(plain, Utf16("caller.out")));
    EXPECT_FALSE(Contains(plain, Utf16("message body marker")));
    EXPECT_FALSE(Contains(plain, Utf16("report.pdf")));
    EXPECT_EQ(plain, noSaveLoad);
    EXPECT_EQ(config, ReadWholeFile(program.File(L"Chronoquaint.cfg")));
}

TEST_F(CommandLineExport, LogsFolderAsLastArgumentReadsCurrentDirectory) {
    ProgramRun run = program.Run(L"/stext out.txt /logsfolder", profile.Path().c_str());
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(0, run.messageBoxes);
    std::string text = profile.Read(L"out.txt");
    EXPECT_TRUE(Contains(text, Utf16("message body marker")));
}

// Nothing is exported and nothing is written beside the program; until the window exists the
// window mode ends at once, and a window that does appear is closed by the runner.
TEST_F(CommandLineExport, ArgumentsWithoutExportWriteNothing) {
    const std::wstring out = Quoted(output.File(L"out.txt"));
    const std::wstring cases[] = {
        L"/sxml",         L"/logsfolder " + Quoted(profile.Path()) + L" /stext",
        L"/deleteregkey", L"/deleteregkey /stext " + out,
        L"/stext" + out,
    };
    for (const std::wstring& arguments : cases) {
        SCOPED_TRACE(WideToUtf8(arguments));
        // The window of an earlier case saves its settings beside the program when it is closed.
        std::wstring besideProgram = ListFolder(program.Folder());
        ProgramRun run = program.Run(arguments);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(0, run.messageBoxes);
        EXPECT_EQ(L"", ListFolder(output.Path()));
        if (arguments.rfind(L"/deleteregkey", 0) == 0) {
            EXPECT_EQ(besideProgram, ListFolder(program.Folder()));
        }
    }
}

// A file that cannot be created fails the export: a script sees exit code 2.
TEST_F(CommandLineExport, UnwritableOutputShowsOwnerlessErrorBoxThenEndsWithTwo) {
    const std::wstring cases[] = {
        Quoted(output.File(L"missing\\folder\\out.txt")),
        L"\"\"", // an empty file name
    };
    for (const std::wstring& path : cases) {
        SCOPED_TRACE(WideToUtf8(path));
        ProgramRun run = program.Run(L"/stext " + path + L" /logsfolder " + Quoted(profile.Path()));
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(2u, run.exitCode);
        EXPECT_EQ(1, run.messageBoxes);
        EXPECT_EQ(L"Error", run.boxCaption);
        EXPECT_EQ(0u, run.boxText.rfind(L"Error ", 0)) << WideToUtf8(run.boxText);
    }
}

namespace {

// The Windows path of a file through the drive that maps the host's root (Z:), a different drive
// letter for the same file as the test's temporary folder (C:).
std::wstring ThroughRootDrive(const std::wstring& path) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return L"";
    char* name = unixName(path.c_str());
    if (!name)
        return L"";
    std::wstring result = HostPathToWindows(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

std::wstring ShortName(const std::wstring& path) {
    wchar_t shortPath[MAX_PATH] = {};
    DWORD n = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(shortPath) : L"";
}

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(towupper(c));
    return text;
}

} // namespace

// An export over a file that the load reads, however its path is spelled, is refused before
// anything is written: error box, exit code 2, the profile's files unchanged.
TEST_F(CommandLineExport, RefusesToWriteOverTheHistoryItReads) {
    const std::string db = ReadWholeFile(profile.File(L"main.db"));
    ASSERT_FALSE(db.empty());
    std::wstring folderName = profile.Path().substr(profile.Path().rfind(L'\\') + 1);
    std::wstring linked = output.File(L"linked.db");
    ASSERT_TRUE(CreateHardLinkW(linked.c_str(), profile.File(L"main.db").c_str(), nullptr));
    struct Case {
        const char* what;
        std::wstring path;
    };
    std::vector<Case> cases = {
        {"as the load names it", profile.File(L"main.db")},
        {"in upper case", Upper(profile.File(L"main.db"))},
        {"with dot segments", profile.Path() + L"\\.\\..\\" + folderName + L"\\main.db"},
        {"with forward slashes", profile.Path() + L"/main.db"},
        {"through another drive letter", ThroughRootDrive(profile.File(L"main.db"))},
        {"by its short name", ShortName(profile.File(L"main.db"))},
        {"through a hard link elsewhere", linked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.path.empty());
        ProgramRun run = program.Run(L"/stab " + Quoted(c.path) + L" /logsfolder " + Quoted(profile.Path()));
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(2u, run.exitCode);
        EXPECT_EQ(1, run.messageBoxes);
        EXPECT_EQ(L"Error", run.boxCaption);
        EXPECT_TRUE(ReadWholeFile(profile.File(L"main.db")) == db) << "main.db was changed";
    }
    EXPECT_EQ(L"main.db", ListFolder(profile.Path()));
    EXPECT_EQ(L"linked.db", ListFolder(output.Path()));

    // Another file of the profile folder is written as before.
    std::string written = Export(L"/stab", L"other.txt");
    EXPECT_TRUE(Contains(written, Utf16("caller.in")));
}

TEST(CommandLineExportDbb, RefusesToWriteOverARecordFile) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder profile(L"dbb profile");
    const std::string record = DbbRecord(7, DbbText(1000, "alice") + DbbText(1020, "hi"));
    ASSERT_TRUE(profile.Write(L"chatmsg256.dbb", record));
    ProgramRun run = program.Run(L"/stext " + Quoted(Upper(profile.File(L"chatmsg256.dbb"))) +
                                 L" /logsfolder " + Quoted(profile.Path()));
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_EQ(1, run.messageBoxes);
    EXPECT_TRUE(profile.Read(L"chatmsg256.dbb") == record);
}

// The client's data export is history the load reads too, in the folder or named as the folder.
TEST(CommandLineExportArchive, RefusesToWriteOverTheExport) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder profile(L"export profile");
    const std::string json = "{\"userId\":\"8:me\",\"conversations\":[]}";
    ASSERT_TRUE(profile.Write(L"messages.json", json));
    ASSERT_TRUE(profile.Write(L"history.tar", std::string(1024, '\0')));
    const struct {
        const wchar_t* target;
        std::wstring folder;
    } cases[] = {
        {L"messages.json", profile.Path()},
        {L"HISTORY.TAR", profile.Path()},
        {L"MESSAGES.JSON", profile.File(L"messages.json")},
    };
    for (const auto& c : cases) {
        ProgramRun run = program.Run(L"/stab " + Quoted(profile.File(c.target)) + L" /logsfolder " +
                                     Quoted(c.folder));
        EXPECT_EQ(2u, run.exitCode) << WideToUtf8(c.target);
        EXPECT_EQ(1, run.messageBoxes) << WideToUtf8(c.target);
    }
    EXPECT_TRUE(profile.Read(L"messages.json") == json);
    EXPECT_TRUE(profile.Read(L"history.tar") == std::string(1024, '\0'));
}

// An export switch followed by another switch has no file name: nothing is written (the switch's
// text would have become a file at the root of the drive).
TEST_F(CommandLineExport, SwitchAsFileNameIsRefused) {
    const std::wstring cases[] = {
        L"/stab /logsfolder " + Quoted(profile.Path()),
        L"/sxml /NOSAVELOAD /logsfolder " + Quoted(profile.Path()),
        L"/stext " + Quoted(output.File(L"a.txt")) + L" /shtml /stab /logsfolder " + Quoted(profile.Path()),
        L"/stab /nosaveload",
    };
    for (const std::wstring& arguments : cases) {
        SCOPED_TRACE(WideToUtf8(arguments));
        ProgramRun run = program.Run(arguments, output.Path().c_str());
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(2u, run.exitCode);
        EXPECT_EQ(1, run.messageBoxes);
        EXPECT_EQ(L"Error", run.boxCaption);
        EXPECT_EQ(L"", ListFolder(output.Path()));
        EXPECT_FALSE(FileExists(L"\\logsfolder"));
        EXPECT_FALSE(FileExists(L"\\NOSAVELOAD"));
    }
    EXPECT_EQ(L"main.db", ListFolder(profile.Path()));
}

// History that cannot be read is no empty history: what could be read is written, one warning
// names the sources that could not be read, and the exit code is 3.
TEST(CommandLineExportUnreadable, NamesTheSourcesAndEndsWithThree) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder output(L"out");
    TestFolder profile(L"unreadable");
    std::wstring db = profile.File(L"main.db");
    ASSERT_TRUE(BuildMainDb(db, std::string("PRAGMA journal_mode=DELETE;") + kProfileSql));
    const std::string good = ReadWholeFile(db);
    ASSERT_GT(good.size(), 4096u);
    std::string cut = good.substr(0, good.size() / 2);
    std::string damaged = good;
    for (size_t i = 4096; i < damaged.size(); i++)
        damaged[i] = static_cast<char>(0xA5 ^ (i * 7));

    enum Hold { Nothing, HeldExclusively, Busy };
    struct Case {
        const char* what;
        std::string bytes; // main.db's content; empty: the folder is given as it is
        Hold hold;
        std::wstring folder;
        std::wstring named; // the source the warning names
    };
    const std::wstring missing = output.File(L"no such folder");
    const std::wstring notes = output.File(L"notes.txt");
    ASSERT_TRUE(WriteWholeFile(notes, "some notes, not the client's history"));
    const Case cases[] = {
        {"truncated database", cut, Nothing, profile.Path(), db},
        {"damaged database", damaged, Nothing, profile.Path(), db},
        {"not a database", "this is a note, not the client's database; long enough to have a header", Nothing,
         profile.Path(), db},
        {"held exclusively by another process", good, HeldExclusively, profile.Path(), db},
        {"busy for longer than the retries", good, Busy, profile.Path(), db},
        {"folder that does not exist", "", Nothing, missing, missing},
        {"folder that names a file", "", Nothing, notes, notes},
        {"unreachable network share", "", Nothing, L"\\\\no-such-server\\history",
         L"\\\\no-such-server\\history"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bytes.empty()) {
            ASSERT_TRUE(WriteWholeFile(db, c.bytes));
        }
        HANDLE holder = INVALID_HANDLE_VALUE;
        sqlite3* locker = nullptr;
        if (c.hold == HeldExclusively) {
            holder = CreateFileW(db.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        } else if (c.hold == Busy) {
            ASSERT_EQ(sqlite3_open_v2(WideToUtf8(db).c_str(), &locker, SQLITE_OPEN_READWRITE, nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        std::wstring out = output.File(L"out.tab");
        DeleteFileW(out.c_str());
        ProgramRun run = program.Run(L"/stab " + Quoted(out) + L" /logsfolder " + Quoted(c.folder));
        if (holder != INVALID_HANDLE_VALUE)
            CloseHandle(holder);
        if (locker) {
            sqlite3_exec(locker, "ROLLBACK;", nullptr, nullptr, nullptr);
            sqlite3_close(locker);
        }
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(3u, run.exitCode);
        EXPECT_EQ(1, run.messageBoxes);
        EXPECT_EQ(L"Chronoquaint", run.boxCaption);
        EXPECT_NE(run.boxText.find(c.named), std::wstring::npos) << WideToUtf8(run.boxText);
        // The export itself was written: here nothing could be read, so only its mark.
        EXPECT_EQ(ReadWholeFile(out), "\xFF\xFE");
        if (!c.bytes.empty()) {
            EXPECT_TRUE(ReadWholeFile(db) == c.bytes) << "main.db was changed";
            EXPECT_EQ(L"main.db", ListFolder(profile.Path()));
        }
    }
    // The same database, readable again, exports without a warning.
    ASSERT_TRUE(WriteWholeFile(db, good));
    ProgramRun run =
        program.Run(L"/stab " + Quoted(output.File(L"good.tab")) + L" /logsfolder " + Quoted(profile.Path()));
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(0, run.messageBoxes);
    EXPECT_TRUE(Contains(ReadWholeFile(output.File(L"good.tab")), Utf16("caller.in")));
}

// A WAL profile of the running client: the export sees the rows still in the -wal, and nothing in
// the profile folder is created or changed.
TEST(CommandLineExportWal, ReadsTheWalAndLeavesTheProfileAsItIs) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder output(L"out");
    TestFolder profile(L"wal profile");
    std::wstring db = profile.File(L"main.db");
    std::string rows;
    for (int i = 1; i <= 22; i++)
        rows +=
            "INSERT INTO Messages (id, chatmsg_type, body_xml) VALUES (" + std::to_string(i) + ", 3, 'row');";
    ASSERT_TRUE(BuildMainDb(db, "PRAGMA journal_mode=WAL;" + rows));
    sqlite3* client = nullptr;
    ASSERT_EQ(sqlite3_open_v2(WideToUtf8(db).c_str(), &client, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::string more = "PRAGMA wal_autocheckpoint=0;";
    for (int i = 23; i <= 27; i++)
        more +=
            "INSERT INTO Messages (id, chatmsg_type, body_xml) VALUES (" + std::to_string(i) + ", 3, 'row');";
    ASSERT_EQ(sqlite3_exec(client, more.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    std::wstring listing = ListFolder(profile.Path());
    std::string files[3] = {profile.Read(L"main.db"), profile.Read(L"main.db-wal"),
                            profile.Read(L"main.db-shm")};

    ProgramRun run =
        program.Run(L"/stab " + Quoted(output.File(L"wal.tab")) + L" /logsfolder " + Quoted(profile.Path()));
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(0, run.messageBoxes);
    std::string tab = ReadWholeFile(output.File(L"wal.tab"));
    size_t lines = 0;
    for (size_t at = tab.find(Utf16("\r\n")); at != std::string::npos; at = tab.find(Utf16("\r\n"), at + 4))
        lines++;
    EXPECT_EQ(27u, lines);
    EXPECT_EQ(listing, ListFolder(profile.Path()));
    EXPECT_TRUE(profile.Read(L"main.db") == files[0]);
    EXPECT_TRUE(profile.Read(L"main.db-wal") == files[1]);
    EXPECT_TRUE(profile.Read(L"main.db-shm") == files[2]);
    sqlite3_close(client);
}

TEST_F(CommandLineExport, SaveLangFileWritesTemplateBesideProgramAndNoExport) {
    ProgramRun run = program.Run(L"/savelangfile /stext " + Quoted(output.File(L"out.txt")));
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(0, run.messageBoxes);
    EXPECT_EQ(L"", ListFolder(output.Path()));
    // Section names are matched without case by the profile functions; the file may be ANSI or UTF-16.
    std::string lng = ReadWholeFile(program.File(L"Chronoquaint_lng.ini"));
    for (char& c : lng)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const char* section : {"[general]", "[strings]", "[menu_102]"}) {
        EXPECT_TRUE(Contains(lng, section) || Contains(lng, Utf16(section))) << section;
    }
}

// ---- The UTF-8 comma-delimited export: "/utf8" beside "/scomma" ----

// Chat texts that the ANSI code page loses or turns into delimiters: emoji, the full-width comma
// and double quote (a comma and a double quote under code page 1252's best fit), beside a comma, a
// double quote and a line break of their own.
const char kUnicodeProfileSql[] =
    "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname, chatmsg_type) VALUES"
    " (41, 1372109000, 'ann', 'Ann', '\xE5\x93\x88\xE5\x93\x88\xE5\x93\x88 \xF0\x9F\x98\x82\xF0\x9F\x98\x82',"
    " '#ann/$1', 3),"
    " (42, 1372109060, 'bo', 'Bo \xF0\x9F\x8C\x8A', '\xE5\xA5\xBD\xEF\xBC\x8C\xE7\x9A\x84', '#bo/$2', 3),"
    " (43, 1372109120, 'cy', 'Cy', 'say \"hi\", \xEF\xBC\x82ok\xEF\xBC\x82', '#cy/$3', 3),"
    " (44, 1372109180, 'di', 'Di', 'line one' || char(13, 10) || 'line two', '#di/$4', 3);";

const std::string kUtf8Mark = "\xEF\xBB\xBF";

class CommandLineUtf8Export : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program.Ready()) << "cannot copy the program from " << CQ_PROGRAM_PATH;
        ASSERT_TRUE(BuildMainDb(profile.File(L"main.db"), kUnicodeProfileSql));
    }

    ProgramRun Run(const std::wstring& arguments) {
        return program.Run(arguments + L" /logsfolder " + Quoted(profile.Path()));
    }
    std::wstring Out(const wchar_t* name) { return Quoted(output.File(name)); }

    ProgramCopy program;
    TestFolder profile{L"unicode profile"};
    TestFolder output{L"out"};
};

TEST_F(CommandLineUtf8Export, KeepsEveryCharacterWhereTheAnsiFormLosesThem) {
    ProgramRun run = Run(L"/scomma " + Out(L"utf8.csv") + L" /utf8");
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(0, run.messageBoxes) << WideToUtf8(run.boxText);
    std::string utf8 = output.Read(L"utf8.csv");
    ASSERT_EQ(utf8.compare(0, 3, kUtf8Mark), 0);
    // The full-width comma is no delimiter in UTF-8: that field stays bare.
    for (const char* text : {",\xE5\x93\x88\xE5\x93\x88\xE5\x93\x88 \xF0\x9F\x98\x82\xF0\x9F\x98\x82,",
                             ",\xE5\xA5\xBD\xEF\xBC\x8C\xE7\x9A\x84,", ",Bo \xF0\x9F\x8C\x8A,",
                             ",\"say \"\"hi\"\", \xEF\xBC\x82ok\xEF\xBC\x82\",", ",\"line one\r\nline two\","}) {
        EXPECT_TRUE(Contains(utf8, text)) << text;
    }
    EXPECT_EQ(utf8.substr(utf8.size() - 2), "\r\n");

    // The default stays the ANSI code page without a mark: the emoji become "?".
    run = Run(L"/scomma " + Out(L"ansi.csv"));
    EXPECT_EQ(0u, run.exitCode);
    std::string ansi = output.Read(L"ansi.csv");
    EXPECT_NE(ansi.compare(0, 3, kUtf8Mark), 0);
    EXPECT_FALSE(Contains(ansi, "\xF0\x9F\x98\x82"));
    if (GetACP() == 1252) {
        EXPECT_TRUE(Contains(ansi, ",\"?,?\",")); // the best-fit comma, inside its quotes
        EXPECT_TRUE(Contains(ansi, ",\"say \"\"hi\"\", \"\"ok\"\"\","));
    }
}

// "/utf8" takes no argument and counts wherever it stands, whatever its case; the last export
// switch still decides the format, and an export switch followed by "/utf8" has no file name.
TEST_F(CommandLineUtf8Export, FollowsTheCommandLineRules) {
    struct Case {
        const char* what;
        std::wstring arguments;
        unsigned long exitCode;
        std::wstring files;       // what the output folder holds afterwards
        const char* start;        // the first bytes of the one file written, or null
    } cases[] = {
        {"before the switch, in upper case", L"/UTF8 /scomma " + Out(L"a.csv"), 0, L"a.csv", "\xEF\xBB\xBF"},
        {"a later export switch replaces /scomma", L"/scomma " + Out(L"a.csv") + L" /utf8 /stab " + Out(L"b.tab"),
         0, L"b.tab", "\xFF\xFE"},
        {"/scomma last of two switches", L"/stab " + Out(L"b.tab") + L" /scomma " + Out(L"a.csv") + L" /utf8", 0,
         L"a.csv", "\xEF\xBB\xBF"},
        {"other formats pass it over", L"/sxml " + Out(L"a.xml") + L" /utf8", 0, L"a.xml", "\xFF\xFE"},
        {"no file name", L"/scomma /utf8", 2, L"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const wchar_t* name : {L"a.csv", L"b.tab", L"a.xml"})
            DeleteFileW(output.File(name).c_str());
        ProgramRun run = Run(c.arguments);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(c.exitCode, run.exitCode);
        EXPECT_EQ(c.exitCode ? 1 : 0, run.messageBoxes) << WideToUtf8(run.boxText);
        EXPECT_EQ(0, run.windowsClosed);
        EXPECT_EQ(c.files, ListFolder(output.Path()));
        if (c.start) {
            EXPECT_EQ(output.Read(c.files.c_str()).compare(0, std::strlen(c.start), c.start), 0);
        }
    }
    EXPECT_FALSE(FileExists(L"\\utf8"));
}

// With CQ_DELIMITED_SAMPLE set (a host folder) the exports go there for Python's csv reader
// (tests/export/check-delimited.sh): the UTF-8 and the ANSI comma-delimited file must read back as
// the tab-delimited one, which loses nothing.
TEST_F(CommandLineUtf8Export, WritesSamplesForCsvReader) {
    // The time cells follow the user's date format, which Wine keeps in the registry and rewrites
    // whenever a process of another locale starts, as the tests running beside this one do: three
    // runs a moment apart could then write two formats. Entries without a time compare whole.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(WideToUtf8(profile.File(L"main.db")).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    int cleared = sqlite3_exec(db, "UPDATE Messages SET timestamp = 0;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(cleared, SQLITE_OK);

    TestFolder fallback(L"csv sample");
    std::wstring base = fallback.Path();
    if (const char* sample = std::getenv("CQ_DELIMITED_SAMPLE"))
        base = HostPathToWindows(sample);
    const struct {
        const wchar_t* switches;
        const wchar_t* file;
    } exports[] = {
        {L"/scomma", L"sample-utf8.csv"}, {L"/scomma", L"sample.csv"}, {L"/stab", L"sample.tab"}};
    for (const auto& e : exports) {
        std::wstring utf8 = std::wstring(e.file) == L"sample-utf8.csv" ? L" /utf8" : L"";
        ProgramRun run = Run(std::wstring(e.switches) + L" " + Quoted(base + L"\\" + e.file) + utf8);
        EXPECT_EQ(0u, run.exitCode) << WideToUtf8(e.file);
        EXPECT_EQ(0, run.messageBoxes) << WideToUtf8(run.boxText);
    }
    ASSERT_TRUE(WriteWholeFile(base + L"\\sample.acp", std::to_string(GetACP())));
    if (const char* acp = std::getenv("CQ_EXPECT_ACP")) {
        EXPECT_EQ(std::to_string(GetACP()), acp);
    }
    // The reference holds the texts themselves.
    std::string tab = ReadWholeFile(base + L"\\sample.tab");
    for (const wchar_t* text : {L"\x54C8\x54C8\x54C8 \xD83D\xDE02\xD83D\xDE02", L"\x597D\xFF0C\x7684",
                                L"\tsay \"hi\", \xFF02ok\xFF02\t", L"\"line one\r\nline two\""}) {
        std::wstring wide(text);
        EXPECT_TRUE(Contains(tab, std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)));
    }
    // The program wrote in the test's code page, which the reader is told.
    std::string ansi = ReadWholeFile(base + L"\\sample.csv");
    if (GetACP() == 936) {
        EXPECT_TRUE(Contains(ansi, ",\xBA\xC3\xA3\xAC\xB5\xC4,"));
    } else if (GetACP() == 1252) {
        EXPECT_TRUE(Contains(ansi, ",\"?,?\","));
    }
}

// ---- History that once came out empty without a word: logs folders past 259 characters, export
// archives with long member paths, a messages.json that is no export object, tables without some
// columns, a hostile charset in the translation file, and a database held by another process.

// Rows of a tab-delimited export: one line each, no header.
size_t TabRows(const std::string& tab) {
    size_t rows = 0;
    for (size_t at = tab.find(Utf16("\r\n")); at != std::string::npos; at = tab.find(Utf16("\r\n"), at + 4))
        rows++;
    return rows;
}

std::string TwentyTwoMessages() {
    std::string sql;
    for (int i = 1; i <= 22; i++)
        sql += "INSERT INTO Messages (id, timestamp, author, body_xml, chatmsg_type) VALUES (" +
               std::to_string(i) + ", 1372109000, 'author', 'row text', 3);";
    return sql;
}

TEST(CommandLineExportLongPaths, ReadsLogsFoldersPastTheClassicLimit) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder output(L"out");
    TestFolder base(L"long");
    TestFolder source(L"source");
    ASSERT_TRUE(BuildMainDb(source.File(L"main.db"), "PRAGMA journal_mode=DELETE;" + TwentyTwoMessages()));
    const std::string database = source.Read(L"main.db");
    std::string records;
    for (uint32_t i = 1; i <= 22; i++)
        records += DbbRecord(i, DbbText(1000, "author") + DbbText(1020, "row text"));
    JsonMessage message;
    message.content = "row text";
    std::vector<std::string> messages;
    std::vector<std::string> ids;
    for (int i = 0; i < 22; i++)
        ids.push_back(std::to_string(1700000000100 + i));
    for (const std::string& id : ids) {
        message.id = id.c_str();
        messages.push_back(MessageJson(message));
    }
    const std::string json = ExportJson("8:me", {ConversationJson("8:live:.cid.aa", "A", messages)});

    const struct {
        size_t folderLength;
        const wchar_t* file;
        const std::string* bytes;
    } cases[] = {
        {250, L"main.db", &database},       {255, L"main.db", &database},       {259, L"main.db", &database},
        {300, L"main.db", &database},       {1000, L"main.db", &database},      {250, L"chatmsg256.dbb", &records},
        {300, L"chatmsg256.dbb", &records}, {255, L"messages.json", &json},    {300, L"messages.json", &json},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.folderLength) + " " + WideToUtf8(c.file));
        TestFolder root(L"r");
        LongFolder folder(root.Path(), c.folderLength);
        ASSERT_TRUE(folder.Ready());
        ASSERT_EQ(c.folderLength, folder.Path().size());
        ASSERT_TRUE(folder.Write(c.file, *c.bytes));
        std::wstring out = output.File(L"long.tab");
        ProgramRun run = program.Run(L"/stab " + Quoted(out) + L" /logsfolder " + Quoted(folder.Path()));
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(0, run.messageBoxes) << WideToUtf8(run.boxText);
        EXPECT_EQ(22u, TabRows(ReadWholeFile(out)));
    }

    // A missing folder below a readable one is the missing folder, whatever its length: the load
    // never falls back on the part that exists.
    TestFolder root(L"r");
    LongFolder parent(root.Path(), 259);
    ASSERT_TRUE(parent.Ready());
    ASSERT_TRUE(parent.Write(L"main.db", database));
    const std::wstring missing = parent.File(std::wstring(40, L'm').c_str());
    std::wstring out = output.File(L"missing.tab");
    ProgramRun run = program.Run(L"/stab " + Quoted(out) + L" /logsfolder " + Quoted(missing));
    EXPECT_EQ(3u, run.exitCode);
    EXPECT_EQ(1, run.messageBoxes);
    EXPECT_NE(run.boxText.find(missing), std::wstring::npos) << WideToUtf8(run.boxText);
    EXPECT_EQ(0u, TabRows(ReadWholeFile(out)));
}

// The files of a logs folder past 259 characters are history the load reads: an export over one of
// them, by its own long path or through a short hard link, is refused and leaves it as it was.
TEST(CommandLineExportLongPaths, RefusesToWriteOverTheHistoryOfALongFolder) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder output(L"out");
    TestFolder root(L"r");
    LongFolder folder(root.Path(), 300);
    ASSERT_TRUE(folder.Ready());
    const std::string database = "SQLite format 3 stands in for the history";
    ASSERT_TRUE(folder.Write(L"main.db", database));
    ASSERT_TRUE(folder.Write(L"chatmsg256.dbb", "records"));
    const std::wstring linked = output.File(L"linked.db");
    ASSERT_TRUE(CreateHardLinkW(linked.c_str(), LongForm(folder.File(L"main.db")).c_str(), nullptr));
    const std::wstring linkedRecords = output.File(L"linked.dbb");
    ASSERT_TRUE(CreateHardLinkW(linkedRecords.c_str(), LongForm(folder.File(L"chatmsg256.dbb")).c_str(), nullptr));
    const std::wstring cases[] = {linked, linkedRecords, folder.File(L"main.db"), LongForm(folder.File(L"main.db"))};
    for (const std::wstring& path : cases) {
        SCOPED_TRACE(WideToUtf8(path));
        ProgramRun run = program.Run(L"/stab " + Quoted(path) + L" /logsfolder " + Quoted(folder.Path()));
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(2u, run.exitCode);
        EXPECT_EQ(1, run.messageBoxes);
        EXPECT_EQ(L"Error", run.boxCaption);
        EXPECT_TRUE(ReadWholeFile(linked) == database) << "main.db was changed";
        EXPECT_TRUE(ReadWholeFile(linkedRecords) == "records") << "the record file was changed";
    }
}

// A tar member path with its pax record length counted in its own digits.
std::string PaxPathRecord(const std::string& path) {
    std::string body = " path=" + path + "\n";
    size_t length = body.size() + 1;
    while (std::to_string(length).size() + body.size() != length)
        length++;
    return std::to_string(length) + body;
}

TEST(CommandLineExportOddSources, EveryRowOrAWarning) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder output(L"out");
    std::string deep;
    while (deep.size() < 10000 - 14)
        deep += std::string(99, 'd') + "/";
    deep.resize(10000 - 14);
    const std::string deepPath = deep + "/messages.json";
    JsonMessage message;
    message.content = "archived text";
    const std::string json =
        ExportJson("8:me", {ConversationJson("8:live:.cid.aa", "A", {MessageJson(message)})});
    const std::string chat =
        "INSERT INTO Messages (id, timestamp, author, chatname, chatmsg_type) VALUES"
        " (1, 1372109000, 'first.author', '#c/$1', 3), (2, 1372109001, 'second.author', '#c/$1', 3);"
        "INSERT INTO CallMembers (id, identity, type, call_name) VALUES (3, 'caller.in', 1, '1-1');";
    const struct {
        const char* what;
        const wchar_t* file;
        std::string bytes; // a main.db is built from this SQL when file is main.db
        unsigned long exitCode;
        std::vector<std::string> markers; // each must be in the export
    } cases[] = {
        {"tar, GNU long name of 10,000 characters",
         L"8_live_x_export.tar",
         TarArchive({{"././@LongLink", deepPath + '\0', 'L'}, {deepPath.substr(0, 100), json}}),
         0,
         {"archived text"}},
        {"tar, pax path of 10,000 characters",
         L"8_live_x_export.tar",
         TarArchive({{"PaxHeaders/x", PaxPathRecord(deepPath), 'x'}, {"truncated", json}}),
         0,
         {"archived text"}},
        {"messages.json whose top level is an array", L"messages.json", "[" + json + "]", 3, {}},
        {"messages.json that is a number", L"messages.json", "12345", 3, {}},
        {"Messages without body_xml",
         L"main.db",
         "CREATE TABLE Messages (id INTEGER, timestamp INTEGER, author TEXT, from_dispname TEXT,"
         " dialog_partner TEXT, chatname TEXT, chatmsg_type INTEGER);"
         "CREATE TABLE CallMembers (id INTEGER, call_name TEXT, identity TEXT, dispname TEXT,"
         " call_duration INTEGER, type INTEGER, status INTEGER);" +
             chat,
         0,
         {"first.author", "second.author", "caller.in"}},
        {"Messages without dialog_partner",
         L"main.db",
         "CREATE TABLE Messages (id INTEGER, timestamp INTEGER, author TEXT, from_dispname TEXT,"
         " body_xml TEXT, chatname TEXT, chatmsg_type INTEGER);"
         "CREATE TABLE CallMembers (id INTEGER, call_name TEXT, identity TEXT, dispname TEXT,"
         " call_duration INTEGER, type INTEGER, status INTEGER);" +
             chat,
         0,
         {"first.author", "second.author", "caller.in"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder profile(L"odd");
        const std::wstring file = profile.File(c.file);
        if (std::wstring(c.file) == L"main.db") {
            ASSERT_TRUE(BuildDatabase(file, c.bytes));
        } else {
            ASSERT_TRUE(WriteWholeFile(file, c.bytes));
        }
        const std::string before = ReadWholeFile(file);
        std::wstring out = output.File(L"odd.tab");
        ProgramRun run = program.Run(L"/stab " + Quoted(out) + L" /logsfolder " + Quoted(profile.Path()));
        EXPECT_EQ(c.exitCode, run.exitCode);
        if (c.exitCode == 3) {
            EXPECT_EQ(1, run.messageBoxes);
            EXPECT_NE(run.boxText.find(file), std::wstring::npos) << WideToUtf8(run.boxText);
        } else {
            EXPECT_EQ(0, run.messageBoxes) << WideToUtf8(run.boxText);
        }
        std::string tab = ReadWholeFile(out);
        EXPECT_EQ(c.markers.size(), TabRows(tab));
        for (const std::string& marker : c.markers)
            EXPECT_TRUE(Contains(tab, Utf16(marker.c_str()))) << marker;
        EXPECT_TRUE(ReadWholeFile(file) == before);
    }
}

// The charset of the translation file lands in a single-quoted attribute of the HTML page.
TEST(CommandLineExportCharset, OnlyACharsetNameReachesThePage) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder output(L"out");
    TestFolder profile(L"profile");
    ASSERT_TRUE(BuildMainDb(profile.File(L"main.db"), kProfileSql));
    const struct {
        const wchar_t* charset;
        const char* meta; // expected in the page, or null: no meta element at all
    } cases[] = {
        {L"utf-8", "<meta http-equiv='content-type' content='text/html;charset=utf-8'>"},
        {L"utf-8'><script>alert(1)</script><meta x='", nullptr},
        {L"big5' http-equiv='refresh", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.charset));
        ASSERT_TRUE(WriteWholeFile(program.File(L"Chronoquaint_lng.ini"),
                                   Utf16FileBytes(std::wstring(L"[general]\ncharset=") + c.charset + L"\n")));
        std::wstring out = output.File(L"page.html");
        ProgramRun run = program.Run(L"/shtml " + Quoted(out) + L" /logsfolder " + Quoted(profile.Path()));
        EXPECT_EQ(0u, run.exitCode);
        std::string page = ReadWholeFile(out);
        EXPECT_TRUE(Contains(page, Utf16("message body marker")));
        EXPECT_FALSE(Contains(page, Utf16("<script")));
        EXPECT_FALSE(Contains(page, Utf16("refresh")));
        if (c.meta) {
            EXPECT_TRUE(Contains(page, Utf16(c.meta)));
        } else {
            EXPECT_FALSE(Contains(page, Utf16("<meta")));
        }
    }
}

// A database another process holds: the export ends with exit 3 and its warning after at most
// the two-second busy time in all. The time is printed, not asserted: a busy machine stretches it.
TEST(CommandLineExportLocked, EndsAfterTheBusyTimeAndSaysSo) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder output(L"out");
    TestFolder profile(L"locked");
    std::wstring db = profile.File(L"main.db");
    ASSERT_TRUE(BuildMainDb(db, std::string("PRAGMA journal_mode=DELETE;") + kProfileSql));
    enum Hold { Nothing, FileHeldAlone, ExclusiveTransaction };
    const struct {
        const char* what;
        Hold hold;
    } cases[] = {
        {"not held", Nothing},
        {"file opened without sharing", FileHeldAlone},
        {"exclusive transaction", ExclusiveTransaction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HANDLE holder = INVALID_HANDLE_VALUE;
        sqlite3* locker = nullptr;
        if (c.hold == FileHeldAlone) {
            holder = CreateFileW(db.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        } else if (c.hold == ExclusiveTransaction) {
            ASSERT_EQ(sqlite3_open_v2(WideToUtf8(db).c_str(), &locker, SQLITE_OPEN_READWRITE, nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        ULONGLONG start = GetTickCount64();
        ProgramRun run = program.Run(L"/stab " + Quoted(output.File(L"locked.tab")) + L" /logsfolder " +
                                     Quoted(profile.Path()));
        ULONGLONG elapsed = GetTickCount64() - start;
        if (holder != INVALID_HANDLE_VALUE)
            CloseHandle(holder);
        if (locker) {
            sqlite3_exec(locker, "ROLLBACK;", nullptr, nullptr, nullptr);
            sqlite3_close(locker);
        }
        std::printf("[ locked database ] %s: the export ended after %llu ms\n", c.what, elapsed);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(c.hold == Nothing ? 0u : 3u, run.exitCode);
        EXPECT_EQ(c.hold == Nothing ? 0 : 1, run.messageBoxes);
        if (c.hold != Nothing) {
            EXPECT_NE(run.boxText.find(db), std::wstring::npos) << WideToUtf8(run.boxText);
        }
    }
}

// Calls without the column that tells incoming from outgoing: the rest is written, and the
// warning names the database with the column it lacks, ending with exit code 3.
TEST(CommandLineExportKindColumn, ACallsTableWithoutTypeEndsWithThree) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder output(L"out");
    TestFolder profile(L"no type");
    std::wstring db = profile.File(L"main.db");
    ASSERT_TRUE(BuildDatabase(db, std::string(kMessagesTableSql) +
                                      "CREATE TABLE CallMembers (id INTEGER, identity TEXT);"
                                      "INSERT INTO CallMembers VALUES (1, 'caller marker');"
                                      "INSERT INTO Messages (id, body_xml, chatmsg_type) VALUES"
                                      " (2, 'message marker', 3);"));
    std::wstring out = output.File(L"kinds.tab");
    ProgramRun run = program.Run(L"/stab " + Quoted(out) + L" /logsfolder " + Quoted(profile.Path()));
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(3u, run.exitCode);
    EXPECT_EQ(1, run.messageBoxes);
    EXPECT_NE(std::wstring::npos, run.boxText.find(db + L" (CallMembers.type)")) << WideToUtf8(run.boxText);
    EXPECT_TRUE(Contains(ReadWholeFile(out), Utf16("message marker")));
}

} // namespace

// ---- One file per conversation: "/split" beside an export switch ----

namespace {

// Conversations of every kind, with names no file may carry as they are. Each entry has a marker
// that only it writes: a message text, a file name, or a call's duration.
const char kConversationsSql[] =
    "INSERT INTO CallMembers (id, identity, dispname, call_duration, type, status, call_name) VALUES"
    " (11, 'alice', 'Alice', 11, 1, 13, '1-1372100000'),"
    " (12, 'bob', 'Bob', 12, 2, 13, '1-1372100100'),"
    " (13, 'BOB', 'Bob', 13, 1, 13, '1-1372100200'),"
    " (14, 'x1', '..\\..\\x', 14, 1, 13, '1-1372100300'),"
    " (15, 'CON', '', 15, 1, 13, '1-1372100400'),"
    " (16, 'c2', 'a:b*?\"<>|', 16, 1, 13, '1-1372100500'),"
    " (17, 'long', printf('%.300c', 'L'), 17, 1, 13, '1-1372100600'),"
    " (18, '', '', 18, 1, 13, '1-1372100700');"
    "INSERT INTO Transfers (id, type, partner_handle, partner_dispname, status, starttime, filepath,"
    " filesize) VALUES (21, 2, 'bob', 'Bob', 8, 1372108000, 'C:\\file-21.pdf', '1'),"
    " (22, 1, 'alice', 'Alice', 8, 1372108100, 'C:\\file-22.pdf', '2');"
    "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname, chatmsg_type) VALUES"
    " (31, 1372109000, 'me', 'Me', 'msg-31', '#me/$bob;1', 3),"
    " (32, 1372150000, 'bob', 'Bob', 'msg-32 & <b>', '#me/$bob;1', 3),"
    " (33, 1372200000, 'me', 'Me', 'msg-33', '#me/$bob;1', 3),"
    " (34, 1372300000, 'carol', 'Carol', 'msg-34', '#me/$carol;2', 3),"
    " (35, 1372400000, 'me', 'Me', 'msg-35', '#me/$carol;2', 3);";

// The file each entry's marker must land in, by its base name.
const struct {
    const char* marker;
    const wchar_t* base;
} kMarkerFiles[] = {
    {"00:00:11", L"Alice (alice)"},
    {"file-22.pdf", L"Alice (alice)"},
    {"00:00:12", L"Bob (bob)"},
    {"file-21.pdf", L"Bob (bob)"},
    {"00:00:13", L"Bob (BOB) (2)"}, // the same name in another case
    {"00:00:14", L".._.._x (x1)"},
    {"00:00:15", L"_CON"},
    {"00:00:16", L"a_b______ (c2)"},
    {"00:00:17", nullptr}, // the long name, below
    {"00:00:18", L"_"},    // no user name at all
    {"msg-31", L"Bob (#me_$bob;1)"},
    {"msg-32", L"Bob (#me_$bob;1)"},
    {"msg-33", L"Bob (#me_$bob;1)"},
    {"msg-34", L"Carol (#me_$carol;2)"},
    {"msg-35", L"Carol (#me_$carol;2)"},
};

bool EndsWith(const std::string& bytes, const std::string& end) {
    return bytes.size() >= end.size() && bytes.compare(bytes.size() - end.size(), end.size(), end) == 0;
}

std::wstring BaseOf(const wchar_t* base) {
    return base ? base : std::wstring(100, L'L');
}

std::wstring Utf16Text(const std::string& bytes) {
    size_t start = bytes.compare(0, 2, "\xFF\xFE") == 0 ? 2 : 0;
    std::wstring text((bytes.size() - start) / 2, L'\0');
    if (!text.empty())
        memcpy(&text[0], bytes.data() + start, text.size() * 2);
    return text;
}

std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::wstring DecodeLink(const std::wstring& href) {
    std::wstring text;
    for (size_t i = 0; i < href.size(); i++) {
        if (href[i] == L'%' && i + 2 < href.size()) {
            text += static_cast<wchar_t>(std::stoi(WideToUtf8(href.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else if (href.compare(i, 5, L"&amp;") == 0) {
            text += L'&';
            i += 4;
        } else {
            text += href[i];
        }
    }
    return text;
}

// As the program shows a time: the test runs in the same locale and time zone as the program.
std::wstring TimeOf(long long unixSeconds) {
    ULARGE_INTEGER value;
    value.QuadPart = static_cast<unsigned long long>(unixSeconds + 11644473600LL) * 10000000ULL;
    FILETIME time = {value.LowPart, value.HighPart};
    wchar_t text[64];
    FormatActionTime(time, false, text, 64);
    return text;
}

class SplitExport : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program.Ready());
        ASSERT_TRUE(BuildMainDb(profile.File(L"main.db"), kConversationsSql));
    }
    ProgramRun Run(const std::wstring& arguments) {
        return program.Run(arguments + L" /logsfolder " + Quoted(profile.Path()));
    }
    void ExpectCleanRun(const ProgramRun& run) {
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(0, run.messageBoxes) << "box: " << WideToUtf8(run.boxText);
    }
    // The split folder's files by name (index page included), each as read.
    std::vector<std::pair<std::wstring, std::string>> ReadFolder(const std::wstring& folder) {
        std::vector<std::pair<std::wstring, std::string>> files;
        for (const std::wstring& name : FolderEntries(folder))
            files.push_back({name, ReadWholeFile(folder + L"\\" + name)});
        return files;
    }

    ProgramCopy program;
    TestFolder profile{L"split profile"};
    TestFolder output{L"split out"};
};

// Every format: one file per conversation with the format's extension and frame, each entry in
// exactly the file of its conversation, and nothing else in the folder but the HTML index page.
TEST_F(SplitExport, EachFormatWritesOneFilePerConversation) {
    const struct {
        const wchar_t* switchText;
        const wchar_t* extension;
        bool utf16;
        bool index;
    } formats[] = {
        {L"/stext", L".txt", true, false},    {L"/stab", L".txt", true, false},
        {L"/stabular", L".txt", true, false}, {L"/scomma", L".csv", false, false},
        {L"/shtml", L".html", true, true},    {L"/SVERHTML", L".html", true, true},
        {L"/sxml", L".xml", true, false},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(WideToUtf8(f.switchText));
        std::wstring folder = output.File((std::wstring(f.switchText + 1) + L" files").c_str());
        std::wstring single = output.File((std::wstring(f.switchText + 1) + L" single").c_str());
        ExpectCleanRun(Run(std::wstring(f.switchText) + L" " + Quoted(single)));
        ExpectCleanRun(Run(std::wstring(f.switchText) + L" " + Quoted(folder) + L" /split"));
        const std::string whole = ReadWholeFile(single);
        auto files = ReadFolder(folder);

        std::vector<std::wstring> expected;
        for (const auto& m : kMarkerFiles)
            expected.push_back(BaseOf(m.base) + f.extension);
        if (f.index)
            expected.push_back(L"index.html");
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        std::vector<std::wstring> names;
        for (const auto& file : files)
            names.push_back(file.first);
        ASSERT_EQ(expected, names);

        auto text = [&](const char* ascii) { return f.utf16 ? Utf16(ascii) : std::string(ascii); };
        // The frame of the single export: what comes before its first entry and after its last.
        size_t firstEntry = whole.find(text("00:00:11"));
        ASSERT_NE(std::string::npos, firstEntry);
        std::string footer = whole.substr(whole.size() - std::min<size_t>(whole.size(), 40));
        for (const auto& file : files) {
            if (file.first == L"index.html")
                continue;
            SCOPED_TRACE(WideToUtf8(file.first));
            EXPECT_EQ(f.utf16, file.second.compare(0, 2, "\xFF\xFE") == 0);
            if (f.index || std::wstring(f.switchText) == L"/sxml") {
                EXPECT_EQ(0, file.second.compare(0, 6, whole, 0, 6));
                EXPECT_TRUE(EndsWith(file.second, footer)) << "ends unlike the single export";
            }
        }
        for (const auto& m : kMarkerFiles) {
            SCOPED_TRACE(m.marker);
            EXPECT_TRUE(Contains(whole, text(m.marker)));
            for (const auto& file : files) {
                bool home = file.first == BaseOf(m.base) + f.extension;
                EXPECT_EQ(home, Contains(file.second, text(m.marker))) << WideToUtf8(file.first);
            }
        }
    }
    EXPECT_EQ(L"main.db", ListFolder(profile.Path()));
}

// The tab-delimited rows of all files together are exactly the single export's, each file's in
// the single export's order.
TEST_F(SplitExport, UnionOfTheFilesIsTheSingleExport) {
    std::wstring folder = output.File(L"tab");
    ExpectCleanRun(Run(L"/stab " + Quoted(output.File(L"all.txt"))));
    ExpectCleanRun(Run(L"/stab " + Quoted(folder) + L" /split"));
    std::vector<std::wstring> single = Lines(Utf16Text(output.Read(L"all.txt")));
    std::vector<std::wstring> joined;
    for (const auto& file : ReadFolder(folder)) {
        std::vector<std::wstring> lines = Lines(Utf16Text(file.second));
        ASSERT_FALSE(lines.empty());
        // In the same order as in the single export.
        size_t at = 0;
        for (const std::wstring& line : lines) {
            auto found = std::find(single.begin() + static_cast<long>(at), single.end(), line);
            ASSERT_NE(single.end(), found) << WideToUtf8(line);
            at = static_cast<size_t>(found - single.begin()) + 1;
        }
        joined.insert(joined.end(), lines.begin(), lines.end());
    }
    std::sort(single.begin(), single.end());
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(15u, single.size());
    EXPECT_EQ(single, joined);
}

// The index page: one row per file, its link opening that file, the entry count and the times of
// the first and the last entry.
TEST_F(SplitExport, IndexPageLinksEveryFileWithCountsAndDates) {
    std::wstring folder = output.File(L"html");
    ExpectCleanRun(Run(L"/shtml " + Quoted(folder) + L" /split"));
    std::wstring index = Utf16Text(ReadWholeFile(folder + L"\\index.html"));
    EXPECT_EQ(0u, index.find(L"<!DOCTYPE HTML"));
    EXPECT_NE(std::wstring::npos, index.find(L"</body></html>"));
    struct Row {
        std::wstring href, cells;
    };
    std::vector<Row> rows;
    for (const std::wstring& line : Lines(index)) {
        const std::wstring start = L"<tr><td><a href=\"";
        if (line.compare(0, start.size(), start) != 0)
            continue;
        size_t end = line.find(L'"', start.size());
        rows.push_back({line.substr(start.size(), end - start.size()), line.substr(end)});
    }
    auto files = ReadFolder(folder);
    ASSERT_EQ(files.size() - 1, rows.size());
    int total = 0;
    for (const Row& row : rows) {
        std::wstring name = DecodeLink(row.href);
        SCOPED_TRACE(WideToUtf8(name));
        ASSERT_TRUE(FileExists(folder + L"\\" + name));
        // A link's '#' would start a fragment and '%' an escape: both must be encoded.
        EXPECT_EQ(std::wstring::npos, row.href.find(L'#'));
        std::wstring page = Utf16Text(ReadWholeFile(folder + L"\\" + name));
        int entries = 0;
        for (size_t at = page.find(L"<tr><td"); at != std::wstring::npos; at = page.find(L"<tr><td", at + 1))
            entries++;
        EXPECT_NE(std::wstring::npos,
                  row.cells.find(L"<td align=\"right\">" + std::to_wstring(entries) + L"<td"));
        total += entries;
    }
    EXPECT_EQ(15, total);
    // The total heads the count column.
    EXPECT_NE(std::wstring::npos, index.find(L"<th>15 "));

    // The chat with Bob: three messages, from the first to the last.
    auto chat = std::find_if(rows.begin(), rows.end(),
                             [](const Row& r) { return DecodeLink(r.href) == L"Bob (#me_$bob;1).html"; });
    ASSERT_NE(rows.end(), chat);
    EXPECT_EQ(L"Bob%20(%23me_$bob;1).html", chat->href);
    EXPECT_NE(std::wstring::npos, chat->cells.find(L"<td>Bob<td>#me/$bob;1<td align=\"right\">3<td nowrap>" +
                                                   TimeOf(1372109000) + L"<td nowrap>" + TimeOf(1372200000)))
        << WideToUtf8(chat->cells);
}

// A folder that cannot be made, and a folder name that is a history file, end with exit code 2
// and an error box, and write nothing.
TEST_F(SplitExport, RefusalsAndFailuresEndWithTwo) {
    ASSERT_TRUE(output.Write(L"plain file", "x"));
    const std::string db = ReadWholeFile(profile.File(L"main.db"));
    const std::wstring cases[] = {
        Quoted(output.File(L"missing\\deeper")), // its parent does not exist
        Quoted(output.File(L"plain file")),      // a file of that name is in the way
        Quoted(Upper(profile.File(L"main.db"))), // the history itself, in any spelling
        L"\"\"",                                 // no name at all
    };
    for (const std::wstring& folder : cases) {
        SCOPED_TRACE(WideToUtf8(folder));
        ProgramRun run = Run(L"/shtml " + folder + L" /split");
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(2u, run.exitCode);
        EXPECT_EQ(1, run.messageBoxes);
        EXPECT_EQ(L"Error", run.boxCaption);
    }
    EXPECT_EQ(L"plain file", ListFolder(output.Path()));
    EXPECT_TRUE(ReadWholeFile(profile.File(L"main.db")) == db);
    EXPECT_EQ(L"main.db", ListFolder(profile.Path()));

    // "/split" in the file name's place is no file name.
    ProgramRun run = Run(L"/shtml /split");
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_EQ(1, run.messageBoxes);
}

// A folder that is already there is written into; a history file hard-linked into it under a
// name the split would write stops the export before anything is written.
TEST_F(SplitExport, ExistingFolderNeverReplacesTheHistory) {
    std::wstring folder = output.File(L"existing");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ExpectCleanRun(Run(L"/stext " + Quoted(folder) + L" /split"));
    EXPECT_TRUE(FileExists(folder + L"\\Carol (#me_$carol;2).txt"));

    std::wstring trap = output.File(L"trap");
    ASSERT_TRUE(CreateDirectoryW(trap.c_str(), nullptr));
    ASSERT_TRUE(CreateHardLinkW((trap + L"\\Carol (#me_$carol;2).txt").c_str(),
                                profile.File(L"main.db").c_str(), nullptr));
    const std::string db = ReadWholeFile(profile.File(L"main.db"));
    ProgramRun run = Run(L"/stext " + Quoted(trap) + L" /split");
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_EQ(1, run.messageBoxes);
    EXPECT_TRUE(ReadWholeFile(profile.File(L"main.db")) == db);
    EXPECT_EQ(L"Carol (#me_$carol;2).txt", ListFolder(trap));
}

// Names the file system would cut or fold into one: 100 Chinese characters (300 bytes of UTF-8,
// more than a Linux file name under Wine holds) that differ only at their ends or not at all, and
// names equal but for their case. Every conversation keeps a file of its own, each name fits 255
// bytes, and the index links each of them.
const char kCollidingNamesSql[] =
    "INSERT INTO CallMembers (id, identity, dispname, call_duration, type, status, call_name) VALUES"
    " (51, 'u1', replace(hex(zeroblob(99)), '00', '张') || '一', 51, 1, 13, '1-1372100000'),"
    " (52, 'u2', replace(hex(zeroblob(99)), '00', '张') || '二', 52, 1, 13, '1-1372100100'),"
    " (53, 'u3', replace(hex(zeroblob(99)), '00', '张') || '二', 53, 1, 13, '1-1372100200'),"
    " (54, 'ann', 'Ann', 54, 1, 13, '1-1372100300'),"
    " (55, 'ANN', 'Ann', 55, 1, 13, '1-1372100400'),"
    " (56, 'Ann', 'ann', 56, 1, 13, '1-1372100500');";

size_t Utf8Length(const std::wstring& text) {
    return WideToUtf8(text).size();
}

TEST_F(SplitExport, NamesTheFileSystemWouldMergeStayApart) {
    ASSERT_TRUE(BuildMainDb(profile.File(L"main.db"), kCollidingNamesSql));
    // Near the path limit too: there the names are cut shorter still.
    LongFolder deep(output.Path(), 200);
    ASSERT_TRUE(deep.Ready());
    for (const std::wstring& folder : {output.File(L"names"), deep.File(L"n")}) {
        SCOPED_TRACE(WideToUtf8(folder));
        ExpectCleanRun(Run(L"/shtml " + Quoted(folder) + L" /split"));
        std::vector<std::wstring> names = FolderEntries(folder);
        ASSERT_EQ(7u, names.size()); // six conversations and the index
        std::vector<std::wstring> folded;
        for (const std::wstring& name : names) {
            EXPECT_LE(Utf8Length(name), 255u) << WideToUtf8(name);
            EXPECT_LE(folder.size() + 1 + name.size(), 259u) << WideToUtf8(name);
            EXPECT_EQ(L".html", name.substr(name.size() - 5)) << WideToUtf8(name);
            folded.push_back(Upper(name));
        }
        std::sort(folded.begin(), folded.end());
        EXPECT_EQ(folded.end(), std::unique(folded.begin(), folded.end()));
        // Each call in exactly one file, and the index links every file once.
        std::string joined;
        for (const std::wstring& name : names) {
            if (name != L"index.html")
                joined += ReadWholeFile(folder + L"\\" + name) + "|";
        }
        for (const char* marker : {"00:00:51", "00:00:52", "00:00:53", "00:00:54", "00:00:55", "00:00:56"}) {
            std::string text = Utf16(marker);
            size_t first = joined.find(text);
            EXPECT_NE(std::string::npos, first) << marker;
            EXPECT_EQ(std::string::npos, joined.find(text, first + 1)) << marker;
        }
        std::wstring index = Utf16Text(ReadWholeFile(folder + L"\\index.html"));
        int links = 0;
        for (size_t at = index.find(L"<a href=\""); at != std::wstring::npos; at = index.find(L"<a href=\"", at + 1)) {
            size_t end = index.find(L'"', at + 9);
            if (index.compare(at + 9, 4, L"http") == 0)
                continue; // the credit's link
            EXPECT_TRUE(FileExists(folder + L"\\" + DecodeLink(index.substr(at + 9, end - at - 9))));
            links++;
        }
        EXPECT_EQ(6, links);
    }
}

// A file that cannot be written in the middle of a split: the box names it and says what it is,
// the files written before it stay, the index lists exactly them, and nothing that was there
// before is removed.
TEST_F(SplitExport, AFailureInTheMiddleStillWritesTheIndex) {
    std::wstring folder = output.File(L"failing");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\Bob (bob).html").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(folder + L"\\older.txt", "kept"));
    ProgramRun run = Run(L"/shtml " + Quoted(folder) + L" /split");
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_EQ(1, run.messageBoxes);
    EXPECT_EQ(0u, run.boxText.find(L"Error 5: ")) << WideToUtf8(run.boxText);
    EXPECT_NE(std::wstring::npos, run.boxText.find(L"\r\n" + folder + L"\\Bob (bob).html\r\n"))
        << WideToUtf8(run.boxText);
    EXPECT_NE(std::wstring::npos, run.boxText.find(GetString(IDS_PATH_IS_FOLDER))) << WideToUtf8(run.boxText);

    std::wstring index = Utf16Text(ReadWholeFile(folder + L"\\index.html"));
    std::vector<std::wstring> linked;
    for (size_t at = index.find(L"<a href=\""); at != std::wstring::npos; at = index.find(L"<a href=\"", at + 1)) {
        if (index.compare(at + 9, 4, L"http") != 0)
            linked.push_back(DecodeLink(index.substr(at + 9, index.find(L'"', at + 9) - at - 9)));
    }
    std::vector<std::wstring> written;
    for (const std::wstring& name : FolderEntries(folder)) {
        if (name != L"index.html" && name != L"older.txt" && name != L"Bob (bob).html")
            written.push_back(name);
    }
    std::sort(linked.begin(), linked.end());
    EXPECT_EQ(written, linked);
    EXPECT_LT(written.size(), 11u); // the split stopped
    EXPECT_EQ("kept", ReadWholeFile(folder + L"\\older.txt"));
    EXPECT_TRUE(GetFileAttributesW((folder + L"\\Bob (bob).html").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

// Refusals name the path and what it is.
TEST_F(SplitExport, ErrorBoxesNameThePathAndWhatItIs) {
    ASSERT_TRUE(output.Write(L"plain file", "x"));
    const struct {
        std::wstring target;
        std::wstring arguments;
        int reasonId;
    } cases[] = {
        {output.File(L"plain file"), L"/shtml " + Quoted(output.File(L"plain file")) + L" /split", IDS_PATH_IS_FILE},
        {profile.File(L"main.db"), L"/stab " + Quoted(profile.File(L"main.db")), IDS_PATH_IS_HISTORY_SOURCE},
        {profile.File(L"main.db"), L"/stab " + Quoted(profile.File(L"main.db")) + L" /split",
         IDS_PATH_IS_HISTORY_SOURCE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.arguments));
        ProgramRun run = Run(c.arguments);
        EXPECT_EQ(2u, run.exitCode);
        EXPECT_EQ(1, run.messageBoxes);
        EXPECT_EQ(0u, run.boxText.find(L"Error ")) << WideToUtf8(run.boxText);
        EXPECT_NE(std::wstring::npos, run.boxText.find(L"\r\n" + c.target + L"\r\n" + GetString(c.reasonId)))
            << WideToUtf8(run.boxText);
    }
}

// What names a conversation's file: the history's own name for it (a group's topic, a
// conversation's display name), else the other side, and the owner only when nothing else does.
// The owner comes from the account table, so chats where the owner wrote first or alone are not
// named after them.
const char kNamedConversationsSql[] =
    "CREATE TABLE Accounts (id INTEGER PRIMARY KEY, skypename TEXT, fullname TEXT);"
    "INSERT INTO Accounts VALUES (1, 'me', 'Me Myself');"
    "CREATE TABLE Chats (id INTEGER PRIMARY KEY, name TEXT, topic TEXT);"
    "INSERT INTO Chats VALUES (1, '#me/$*T;2', 'Trip planning'), (2, '#me/$carol;3', '');"
    "CREATE TABLE Conversations (id INTEGER PRIMARY KEY, identity TEXT, displayname TEXT);"
    "INSERT INTO Conversations VALUES (1, 'bob', 'Bob Builder'), (2, '#me/$*T;2', 'Carol, Dan');"
    "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname, chatmsg_type) VALUES"
    " (61, 1372109000, 'me', 'Me Myself', 'only me', '#me/$bob;1', 3),"
    " (62, 1372109100, 'me', 'Me Myself', 'mine first', '#me/$carol;3', 3),"
    " (63, 1372109200, 'carol', 'Carol', 'then carol', '#me/$carol;3', 3),"
    " (64, 1372109300, 'me', 'Me Myself', 'to the group', '#me/$*T;2', 3),"
    " (65, 1372109400, 'me', 'Me Myself', 'to dave', '#dave/$me;4', 3),"
    " (66, 1372109500, 'me', 'Me Myself', 'to myself', '#me/$*T;5', 3);";

TEST_F(SplitExport, ConversationsAreNamedByTheHistoryNotTheOwner) {
    ASSERT_TRUE(BuildMainDb(profile.File(L"main.db"), kNamedConversationsSql));
    std::wstring folder = output.File(L"named");
    ExpectCleanRun(Run(L"/stab " + Quoted(folder) + L" /split"));
    EXPECT_EQ(L"Bob Builder (#me_$bob;1).txt Carol (#me_$carol;3).txt Me Myself (#me_$_T;5).txt "
              L"Trip planning (#me_$_T;2).txt dave (#dave_$me;4).txt",
              ListFolder(folder));
    // A page is titled and headed by its conversation's name and leads back to the index.
    std::wstring pages = output.File(L"pages");
    ExpectCleanRun(Run(L"/shtml " + Quoted(pages) + L" /split"));
    std::wstring page = Utf16Text(ReadWholeFile(pages + L"\\Bob Builder (#me_$bob;1).html"));
    EXPECT_NE(std::wstring::npos, page.find(L"<title>Bob Builder</title>")) << WideToUtf8(page);
    EXPECT_NE(std::wstring::npos, page.find(L"<h3>Bob Builder</h3>\r\n<p><a href=\"index.html\">"));
    std::wstring index = Utf16Text(ReadWholeFile(pages + L"\\index.html"));
    EXPECT_EQ(std::wstring::npos, index.find(L"<a href=\"index.html\">"));
}

// The data export names its conversations; one where only its owner wrote keeps that name.
TEST(SplitExportArchive, ConversationsKeepTheExportsNames) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder output(L"split out");
    TestFolder profile(L"split archive");
    JsonMessage mine;
    mine.from = "8:me";
    mine.displayName = "Me";
    mine.conversation = "19:team@thread.skype";
    JsonMessage alone = mine;
    alone.conversation = "8:live:erin";
    alone.id = "1700000000999";
    ASSERT_TRUE(profile.Write(
        L"messages.json",
        ExportJson("8:me", {ConversationJson("19:team@thread.skype", "Team Alpha", {MessageJson(mine)},
                                             "{\"topic\":\"Team Alpha\"}"),
                            ConversationJson("8:live:erin", "Erin", {MessageJson(alone)})})));
    std::wstring folder = output.File(L"files");
    ProgramRun run =
        program.Run(L"/stab " + Quoted(folder) + L" /split /logsfolder " + Quoted(profile.Path()));
    EXPECT_EQ(0u, run.exitCode) << WideToUtf8(run.boxText);
    EXPECT_EQ(L"Erin (8_live_erin).txt Team Alpha (19_team@thread.skype).txt", ListFolder(folder));
}

// History that could not be read: what was read is split, the warning names the source, exit 3.
TEST(SplitExportUnreadable, EndsWithThree) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder output(L"split out");
    TestFolder profile(L"split dbb");
    ASSERT_TRUE(profile.Write(L"chatmsg256.dbb", DbbRecord(7, DbbText(1000, "alice") + DbbText(1020, "hi"))));
    ASSERT_TRUE(profile.Write(L"messages.json", "{\"userId\":\"8:me\",\"conversations\":[{"));
    std::wstring folder = output.File(L"files");
    ProgramRun run =
        program.Run(L"/stab " + Quoted(folder) + L" /split /logsfolder " + Quoted(profile.Path()));
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(3u, run.exitCode);
    EXPECT_EQ(1, run.messageBoxes);
    EXPECT_NE(std::wstring::npos, run.boxText.find(L"messages.json")) << WideToUtf8(run.boxText);
    EXPECT_NE(L"", ListFolder(folder));
}

// The count heading of the index page formats string 4: a translation that asks for other
// arguments than the built-in text gives way to it, one that asks for the same is used.
TEST_F(SplitExport, TranslatedCountWithOtherConversionsGivesWayToTheBuiltInText) {
    const struct {
        const char* line;
        const wchar_t* heading;
    } cases[] = {
        {"4=%s items %s %s", L"<th>15 \x9879\x76ee(s)"},
        {"4=%s items", L"<th>15 \x9879\x76ee(s)"},
        {"4=%-4d items", L"<th>15   items"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(WriteWholeFile(program.File(L"Chronoquaint_lng.ini"),
                                   std::string("[strings]\r\n") + c.line + "\r\n"));
        std::wstring folder = output.File((L"translated " + std::to_wstring(++run)).c_str());
        ExpectCleanRun(Run(L"/shtml " + Quoted(folder) + L" /split"));
        std::wstring index = Utf16Text(ReadWholeFile(folder + L"\\index.html"));
        EXPECT_NE(std::wstring::npos, index.find(c.heading)) << WideToUtf8(index);
        EXPECT_NE(std::wstring::npos, index.find(L"</body></html>"));
    }
}

// Plain-text messages: "/plaintext" exports the texts the client shows, in every format, each
// escaped once by its writer. With CQ_PLAIN_EXPORTS set (a host folder) the files stay there for
// check-plain-exports.sh, which reads them back with an XML parser, a delimited-text reader and an
// HTML parser.
const char kMarkupSql[] =
    "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname, chatmsg_type) VALUES"
    " (41, 1372109000, 'ann', 'Ann', 'let&apos;s <b raw_pre=\"*\" raw_post=\"*\">go</b> &amp; see &lt;b&gt;'"
    " || char(10) || 'line two <ss type=\"wink\">;)</ss><e_m ts=\"1\" a=\"ann\" t=\"61\"/>', '#ann/$bo;1', "
    "3),"
    " (42, 1372109100, 'bo', 'Bo', '<URIObject type=\"File.1\" uri=\"u\"><OriginalName v=\"plan &amp; "
    "notes.pdf\"/></URIObject>', '#ann/$bo;1', 3),"
    " (43, 1372109200, 'ann', 'Ann', 'caf&#233; <a href=\"https://example.org/?a=1&amp;b=2\">the place</a>',"
    " '#ann/$bo;1', 3);";

struct PlainExport {
    const wchar_t* switchText;
    const wchar_t* file;
    bool utf16;
    // The first message as the format writes it, from the plain text "let's go & see <b>" CR LF
    // "line two ;)"; without the switch the stored markup is written instead.
    const char* written;
};

const PlainExport kPlainExports[] = {
    {L"/stext", L"plain.txt", true, "let's go & see <b>\r\nline two ;)"},
    {L"/stab", L"plain.tab", true, "\"let's go & see <b>\r\nline two ;)\""},
    {L"/stabular", L"plain-tabular.txt", true, "let's go & see <b>\r\nline two ;)"},
    {L"/scomma", L"plain.csv", false, "\"let's go & see <b>\r\nline two ;)\""},
    {L"/shtml", L"plain.html", true, "let's go &amp; see &lt;b&gt;\r<br>line two ;)"},
    {L"/sverhtml", L"plain-vertical.html", true, "let's go &amp; see &lt;b&gt;\r<br>line two ;)"},
    {L"/sxml", L"plain.xml", true, "let's go &amp; see &lt;b&gt;&#13;&#10;line two ;)"},
};

TEST(CommandLinePlainText, EachFormatWritesTheTextsTheClientShows) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder profile{L"plain profile"};
    ASSERT_TRUE(BuildMainDb(profile.File(L"main.db"), kMarkupSql));
    TestFolder scratch{L"plain out"};
    std::wstring folder = scratch.Path();
    if (const char* kept = std::getenv("CQ_PLAIN_EXPORTS"))
        folder = HostPathToWindows(kept);
    for (const PlainExport& e : kPlainExports) {
        SCOPED_TRACE(WideToUtf8(e.switchText));
        auto text = [&](const char* ascii) { return e.utf16 ? Utf16(ascii) : std::string(ascii); };
        std::wstring path = folder + L"\\" + e.file;
        std::wstring markupPath = scratch.File((std::wstring(L"markup-") + e.file).c_str());
        for (const std::wstring& arguments :
             {L"/plaintext " + std::wstring(e.switchText) + L" " + Quoted(path),
              std::wstring(e.switchText) + L" " + Quoted(markupPath)}) {
            ProgramRun run = program.Run(arguments + L" /logsfolder " + Quoted(profile.Path()));
            EXPECT_TRUE(run.exited);
            EXPECT_EQ(0u, run.exitCode);
            EXPECT_EQ(0, run.messageBoxes) << WideToUtf8(run.boxText);
        }
        std::string plain = ReadWholeFile(path);
        std::string markup = ReadWholeFile(markupPath);
        EXPECT_TRUE(Contains(plain, text(e.written))) << e.written;
        EXPECT_TRUE(Contains(plain, text("plan &"))); // "&amp;" in HTML and XML
        EXPECT_FALSE(Contains(plain, text("raw_pre")));
        EXPECT_FALSE(Contains(plain, text("URIObject")));
        EXPECT_FALSE(Contains(plain, text("apos;")));
        EXPECT_TRUE(Contains(markup, text("raw_pre")));
        EXPECT_FALSE(Contains(markup, text(e.written)));
        // Only the chat texts change: the other cells are the same bytes as without the switch.
        EXPECT_TRUE(Contains(plain, text("#ann/$bo;1")));
    }
    // The switch is not stored.
    EXPECT_EQ(L"Chronoquaint.exe", ListFolder(program.Folder()));
}

TEST(CommandLinePlainText, TheConfigurationKeyAppliesAndTheSwitchNeedsNoValue) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder profile{L"plain profile"};
    ASSERT_TRUE(BuildMainDb(profile.File(L"main.db"), kMarkupSql));
    TestFolder output{L"plain out"};
    const char config[] = "[General]\r\nShowPlainText=1\r\n";
    ASSERT_TRUE(WriteWholeFile(program.File(L"Chronoquaint.cfg"), config));
    ProgramRun run = program.Run(L"/stab " + Quoted(output.File(L"key.tab")) + L" /logsfolder " +
                                 Quoted(profile.Path()));
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_TRUE(Contains(output.Read(L"key.tab"), Utf16("plan & notes.pdf")));
    EXPECT_EQ(config, ReadWholeFile(program.File(L"Chronoquaint.cfg")));

    // After an export switch it is a switch, not a file name.
    for (const wchar_t* switchText : {L"/plaintext", L"/MARKUP"}) {
        ProgramRun refused = program.Run(L"/stext " + std::wstring(switchText) + L" /logsfolder " +
                                             Quoted(profile.Path()),
                                         output.Path().c_str());
        EXPECT_EQ(2u, refused.exitCode);
        EXPECT_EQ(1, refused.messageBoxes);
    }
    EXPECT_EQ(L"key.tab", ListFolder(output.Path()));
}

// "/markup" gives the stored markup back whatever the configuration says; of "/plaintext" and
// "/markup" the later one counts; the configuration stays as it was.
TEST(CommandLinePlainText, MarkupExportsTheStoredTextsWhateverTheKeySays) {
    ProgramCopy program;
    ASSERT_TRUE(program.Ready());
    TestFolder profile{L"plain profile"};
    ASSERT_TRUE(BuildMainDb(profile.File(L"main.db"), kMarkupSql));
    TestFolder output{L"plain out"};
    const struct {
        const char* config;
        const wchar_t* switches;
        bool plain;
    } cases[] = {
        {"[General]\r\nShowPlainText=1\r\n", L"/markup", false},
        {"[General]\r\nShowPlainText=1\r\n", L"/Markup /plaintext", true},
        {"[General]\r\nShowPlainText=1\r\n", L"/plaintext /markup", false},
        {"[General]\r\nShowPlainText=1\r\n", L"", true},
        {"[General]\r\nShowGridLines=1\r\n", L"/markup", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.switches));
        ASSERT_TRUE(WriteWholeFile(program.File(L"Chronoquaint.cfg"), c.config));
        std::wstring path = output.File(L"out.tab");
        ProgramRun run = program.Run(std::wstring(c.switches) + L" /stab " + Quoted(path) + L" /logsfolder " +
                                     Quoted(profile.Path()));
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(0, run.messageBoxes) << WideToUtf8(run.boxText);
        std::string written = ReadWholeFile(path);
        EXPECT_EQ(c.plain, Contains(written, Utf16("plan & notes.pdf")));
        EXPECT_EQ(!c.plain, Contains(written, Utf16("raw_pre")));
        EXPECT_EQ(c.config, ReadWholeFile(program.File(L"Chronoquaint.cfg")));
    }
}

} // namespace
