// The real program run under Wine with command-line arguments: which switch exports what, the
// modes that end without exporting, and the error box of an output file that cannot be written.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "tests/app/ProgramRun.h"
#include "tests/support/DbbWriter.h"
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
    ProgramRun refused =
        program.Run(L"/stext /plaintext /logsfolder " + Quoted(profile.Path()), output.Path().c_str());
    EXPECT_EQ(2u, refused.exitCode);
    EXPECT_EQ(1, refused.messageBoxes);
    EXPECT_EQ(L"key.tab", ListFolder(output.Path()));
}

} // namespace
