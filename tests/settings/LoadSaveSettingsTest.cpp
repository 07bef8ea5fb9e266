/*
 * Tests LoadSaveSettings, which moves the options, the window placement, the column layout and the
 * sort code between a MainWindow and a settings file, and picks the logs folder when loading. The
 * windows are built in memory, with TestLayout lending the list its columns and TestArguments
 * supplying the program arguments that the load consults. Tests either compare the file text byte
 * for byte or first put other values in the window, so that a load which changes nothing is
 * noticed. The logs folder is not among the saved keys, so its expected value comes from the
 * arguments or from the newest profile.
 */
#include "settings/ConfigFile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/ArgumentList.h"
#include "common/BoundedText.h"
#include "logs/LogLoader.h"
#include "logs/ProfileLocator.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestFolder.h"
#include "ui/MainWindow.h"

namespace {

constexpr int kLogColumns = 9;

// Gives the list a nine-column layout of the test's own, detached again before the list goes so
// that the list never frees memory it did not allocate.
struct TestLayout {
    // Keeps a reference to the window's list, so it must be declared after the window and is then
    // destroyed before it.
    explicit TestLayout(MainWindow& window) : list(window.list) {
        // Widths of 100 to 108 with positions of 0 to 8 let a test recognise a column that the
        // load did not touch.
        for (int i = 0; i < kLogColumns; ++i)
            entries[i] = {static_cast<int16_t>(100 + i), static_cast<int16_t>(i)};
        // The list points into this object's own array, so a TestLayout must not be copied or
        // moved while attached.
        list.columnLayout.entries = entries;
        list.columnLayout.count = kLogColumns;
        list.columnCount = kLogColumns;
    }
    // Pointer and counts are cleared together, so the list does not see columns without an array
    // behind them.
    ~TestLayout() {
        list.columnLayout.entries = nullptr;
        list.columnLayout.count = 0;
        list.columnCount = 0;
    }
    ReportListView& list;
    ColumnPlacement entries[kLogColumns];
};

// Sets the program's arguments for one test and clears them again.
struct TestArguments {
    explicit TestArguments(std::initializer_list<const wchar_t*> texts) {
        for (const wchar_t* text : texts) {
            // The text and the count advance together, because the list keeps them separately.
            list.strings.Append(text);
            ++list.count;
        }
        SetProgramArguments(&list);
    }
    ~TestArguments() {
        // The pointer is withdrawn before the texts are freed, so the program is not left with a
        // list that has been released.
        SetProgramArguments(nullptr);
        list.Free();
    }
    ArgumentList list;
};

// Neighbouring fields get different values, so writing or reading one key in place of the next
// shows up.
void SetNonDefaultOptions(Options& options) {
    options.showGridLines = 1;
    options.saveFilterIndex = 5;
    options.showInfoTip = 0;
    options.showTimeInGMT = 1;
    options.showIncomingCalls = 0;
    options.showOutgoingCalls = 1;
    options.showChatMessages = 0;
    options.showSendFiles = 1;
    options.showRecvFiles = 0;
}

// Asked at run time, so the expected folder fits whatever profiles the machine has. UTF-8 keeps
// failure messages readable.
std::string NewestProfile() {
    wchar_t folder[kMaxPath];
    FindNewestProfile(folder);
    return WideToUtf8(folder);
}

} // namespace

TEST(LoadSaveSettings, SaveWritesExactlyTheTwelveKeysInOrder) {
    TestFolder folder(L"settings");
    // The old section, the unknown Language key and the old Sort value must all vanish from the
    // saved file.
    ASSERT_TRUE(folder.Write(L"p.cfg", "[Old]\r\nKey=1\r\n[General]\r\nLanguage=7\r\nSort=3\r\n"));
    MainWindow window;
    TestLayout layout(window);
    SetNonDefaultOptions(*window.options);
    // Each column is stored as width, then position, low byte first. Width -1 with position 8
    // gives FF FF 08 00, and width 300, which is 0x012C, with position 0 gives 2C 01 00 00.
    layout.entries[0] = {-1, 8};
    layout.entries[8] = {300, 0};
    // 0x1003 appears in the file as the decimal 4099.
    window.list.sortCode = 0x1003;
    // The structure is 44 bytes long, which is the 2C that opens WinPos. The rectangle closes it:
    // 640 is 0x280 and is stored as 80 02 00 00.
    window.placement.length = sizeof(WINDOWPLACEMENT);
    window.placement.showCmd = 3;
    window.placement.rcNormalPosition = {16, 32, 640, 480};

    LoadSaveSettings(window, true, folder.File(L"p.cfg").c_str());

    EXPECT_EQ("[General]\r\n"
              "ShowGridLines=1\r\n"
              "SaveFilterIndex=5\r\n"
              "ShowInfoTip=0\r\n"
              "ShowTimeInGMT=1\r\n"
              "ShowIncomingCalls=0\r\n"
              "ShowOutgoingCalls=1\r\n"
              "ShowChatMessages=0\r\n"
              "ShowSendFiles=1\r\n"
              "ShowRecvFiles=0\r\n"
              "WinPos=2C 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "00 00 10 00 00 00 20 00 00 00 80 02 00 00 E0 01 00 00\r\n"
              "Columns=FF FF 08 00 65 00 01 00 66 00 02 00 67 00 03 00 68 00 04 00 69 00 05 00 "
              "6A 00 06 00 6B 00 07 00 2C 01 00 00\r\n"
              "Sort=4099\r\n",
              folder.Read(L"p.cfg"));
}

TEST(LoadSaveSettings, LoadReadsBackWhatWasSaved) {
    TestFolder folder(L"settings");
    std::wstring path = folder.File(L"r.cfg");
    ColumnPlacement saved[kLogColumns];
    {
        MainWindow window;
        TestLayout layout(window);
        SetNonDefaultOptions(*window.options);
        // Widths of 0 to 80 and falling positions of 8 to 0 differ from what TestLayout starts
        // with in at least one field of each column, so equality later can only come from the
        // file.
        for (int i = 0; i < kLogColumns; ++i)
            layout.entries[i] = {static_cast<int16_t>(i * 10), static_cast<int16_t>(kLogColumns - 1 - i)};
        std::memcpy(saved, layout.entries, sizeof(saved));
        window.list.sortCode = 0x1002;
        window.placement.length = sizeof(WINDOWPLACEMENT);
        window.placement.showCmd = 1;
        // The negative left edge checks that the sign survives the trip through hexadecimal bytes.
        window.placement.rcNormalPosition = {-5, 7, 900, 700};
        LoadSaveSettings(window, true, path.c_str());
    }
    MainWindow window;
    TestLayout layout(window);
    LoadSaveSettings(window, false, path.c_str());
    Options expected;
    SetNonDefaultOptions(expected);
    // Loading sets this field from the newest profile and not from the file, so it is copied over
    // before the two records are compared as a whole.
    std::memcpy(expected.logsFolder, window.options->logsFolder, sizeof(expected.logsFolder));
    EXPECT_EQ(0, std::memcmp(&expected, window.options, sizeof(Options)));
    EXPECT_EQ(0, std::memcmp(saved, layout.entries, sizeof(saved)));
    EXPECT_EQ(0x1002, window.list.sortCode);
    EXPECT_EQ(44u, window.placement.length);
    EXPECT_EQ(1u, window.placement.showCmd);
    EXPECT_EQ(-5, window.placement.rcNormalPosition.left);
    EXPECT_EQ(700, window.placement.rcNormalPosition.bottom);
}

TEST(LoadSaveSettings, MissingFileOrKeysGiveTheDefaults) {
    TestFolder folder(L"settings");
    struct {
        const wchar_t* name;
        const char* content; // null: no file at all
        int32_t showGridLines;
    } cases[] = {
        {L"none.cfg", nullptr, 0},
        {L"empty.cfg", "", 0},
        {L"some.cfg", "[General]\r\nShowGridLines=1\r\nColumns=\r\n", 1},
        {L"other.cfg", "[Other]\r\nShowInfoTip=0\r\nSort=5\r\n", 0},
    };
    for (const auto& c : cases) {
        if (c.content) {
            ASSERT_TRUE(folder.Write(c.name, c.content));
        }
        MainWindow window;
        TestLayout layout(window);
        // The window starts with foreign values, so the defaults have to be set by the load and
        // cannot be leftovers from construction.
        SetNonDefaultOptions(*window.options);
        window.list.sortCode = 7;
        window.placement.showCmd = 3;
        window.placement.rcNormalPosition = {1, 2, 3, 4};
        LoadSaveSettings(window, false, folder.File(c.name).c_str());

        // A newly built Options holds the defaults. The one value that some.cfg does contain is
        // put on top.
        Options defaults;
        defaults.showGridLines = c.showGridLines;
        std::memcpy(defaults.logsFolder, window.options->logsFolder, sizeof(defaults.logsFolder));
        EXPECT_EQ(0, std::memcmp(&defaults, window.options, sizeof(Options))) << WideToUtf8(c.name);
        EXPECT_EQ(0, window.list.sortCode) << WideToUtf8(c.name);
        // A missing WinPos clears the placement, even though it held values before the load.
        WINDOWPLACEMENT zero = {};
        EXPECT_EQ(0, std::memcmp(&zero, &window.placement, sizeof(zero))) << WideToUtf8(c.name);
        // Columns behave differently from the placement: with the key missing or empty, the layout
        // keeps what it had.
        for (int i = 0; i < kLogColumns; ++i) {
            EXPECT_EQ(100 + i, layout.entries[i].width) << WideToUtf8(c.name);
            EXPECT_EQ(i, layout.entries[i].position) << WideToUtf8(c.name);
        }
        if (!c.content) {
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.File(c.name).c_str()))
                << "loading created the file";
        }
    }
}

TEST(LoadSaveSettings, ShortColumnsFillOnlyTheFirstColumnsAndWinPosMayRunTogether) {
    TestFolder folder(L"settings");
    // Eight bytes fill two columns of four bytes each: 0A 00 is width 10, 05 00 position 5, and
    // the run-together 0B000400 gives width 11 and position 4. The third column and those after it
    // keep their start values.
    ASSERT_TRUE(folder.Write(L"s.cfg", "[General]\r\nColumns=0A 00 05 00 0B000400\r\n"
                                       "WinPos=2C0000000000000001000000  0000000000000000 "
                                       "0000000000000000 1400000028000000 2003000058020000\r\n"));
    MainWindow window;
    TestLayout layout(window);
    LoadSaveSettings(window, false, folder.File(L"s.cfg").c_str());
    struct {
        int16_t width, position;
    } expected[kLogColumns] = {{10, 5},  {11, 4},  {102, 2}, {103, 3}, {104, 4},
                               {105, 5}, {106, 6}, {107, 7}, {108, 8}};
    for (int i = 0; i < kLogColumns; ++i) {
        EXPECT_EQ(expected[i].width, layout.entries[i].width) << i;
        EXPECT_EQ(expected[i].position, layout.entries[i].position) << i;
    }
    EXPECT_EQ(44u, window.placement.length);
    EXPECT_EQ(1u, window.placement.showCmd);
    // The last 16 of the 44 bytes, low byte first: 14 is 20, 28 is 40, 2003 stands for 0x320 or
    // 800, and 5802 for 0x258 or 600.
    RECT rect = window.placement.rcNormalPosition;
    EXPECT_EQ(20, rect.left);
    EXPECT_EQ(40, rect.top);
    EXPECT_EQ(800, rect.right);
    EXPECT_EQ(600, rect.bottom);
}

TEST(LoadSaveSettings, NoSaveLoadReadsAndWritesNothingButFindsTheProfile) {
    TestFolder folder(L"settings");
    std::wstring path = folder.File(L"n.cfg");
    const char* content = "[General]\r\nShowGridLines=1\r\nSort=9\r\n";
    ASSERT_TRUE(folder.Write(L"n.cfg", content));
    TestArguments arguments({L"/nosaveload", L"/logsfolder", L"C:\\elsewhere"});
    for (bool saving : {false, true}) {
        MainWindow window;
        TestLayout layout(window);
        // The flag in the window is what blocks the file here. The argument by itself does not set
        // it, as the last case of the next test shows by still applying its folder.
        window.noSaveLoad = true;
        CopyText(window.options->logsFolder, L"before");
        LoadSaveSettings(window, saving, path.c_str());
        EXPECT_EQ(0, window.options->showGridLines);
        EXPECT_EQ(0, window.list.sortCode);
        EXPECT_EQ(content, folder.Read(L"n.cfg"));
        // Saving leaves the folder alone. Loading puts in the newest profile and ignores the
        // folder given by the switch, because the flag is set.
        EXPECT_EQ(saving ? "before" : NewestProfile(), WideToUtf8(window.options->logsFolder));
    }
    // A save that is blocked must not even create an empty file.
    std::wstring absent = folder.File(L"absent.cfg");
    MainWindow window;
    window.noSaveLoad = true;
    LoadSaveSettings(window, true, absent.c_str());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(absent.c_str()));
}

TEST(LoadSaveSettings, LogsFolderArgumentReplacesTheProfileWhenLoading) {
    TestFolder folder(L"settings");
    std::wstring path = folder.File(L"l.cfg");
    // Longer than MAX_PATH but within the record, so it has to arrive uncut.
    std::wstring longFolder(300, L'x');
    // The longest text that leaves room for the terminator. With two more letters behind it, the
    // result is cut back to exactly this.
    std::wstring longest(kMaxLogsFolder - 1, L'y');
    std::wstring pastTheLimit = longest + L"zz";
    struct {
        std::initializer_list<const wchar_t*> arguments;
        std::wstring folder; // empty with none: the newest profile
        // Tells an empty folder set by a switch without a value from one that was never replaced,
        // where the newest profile is expected.
        bool replaced;
    } cases[] = {
        {{L"/stext", L"out.txt", L"/logsfolder", L"C:\\with blank\\profile"},
         L"C:\\with blank\\profile",
         true},
        {{L"/LogsFolder", L"D:\\p"}, L"D:\\p", true},
        {{L"/stext", L"out.txt", L"/logsfolder"}, L"", true},
        {{L"/logsfolder", longFolder.c_str()}, longFolder, true},
        {{L"/logsfolder", longest.c_str()}, longest, true},
        {{L"/logsfolder", pastTheLimit.c_str()}, longest, true}, // the record full: see below
        {{L"/stext", L"out.txt"}, L"", false},
        {{L"/nosaveload", L"/logsfolder", L"E:\\q"}, L"E:\\q", true},
    };
    for (const auto& c : cases) {
        // Declared before the window, so the arguments are still in place for both the load and
        // the save below.
        TestArguments arguments(c.arguments);
        MainWindow window;
        LoadSaveSettings(window, false, path.c_str());
        std::string expected = c.replaced ? WideToUtf8(c.folder) : NewestProfile();
        EXPECT_EQ(expected, WideToUtf8(window.options->logsFolder));

        CopyText(window.options->logsFolder, L"kept");
        LoadSaveSettings(window, true, path.c_str());
        EXPECT_EQ("kept", WideToUtf8(window.options->logsFolder)) << "saving applied the switch";
    }
    // The TestArguments of the loop are gone by now, so this load runs with a null argument list.
    MainWindow window;
    LoadSaveSettings(window, false, path.c_str());
    EXPECT_EQ(NewestProfile(), WideToUtf8(window.options->logsFolder)) << "no program arguments";
}

// A folder past the system's limit fills the record; such a folder has no room for a file inside it,
// so the load counts it as unreadable, never as the readable folder its first part names.
TEST(LoadSaveSettings, LogsFolderPastTheSystemsLimitIsNeverReadAsAShorterOne) {
    TestFolder profile(L"profile");
    // One message is enough to make the folder count as readable.
    ASSERT_TRUE(BuildMainDb(profile.File(L"main.db"),
                            "INSERT INTO Messages (id, timestamp, author, body_xml, chatmsg_type)"
                            " VALUES (1, 1372109000, 'author', 'text', 3);"));
    // By itself longer than the record, so the cut falls among the x letters and leaves a folder
    // name that does not exist.
    const std::wstring tail = L"\\" + std::wstring(kMaxLogsFolder, L'x');
    // The second form has the prefix that lifts the usual path limit in Windows, so the result may
    // not depend on that limit alone.
    for (const std::wstring& start : {profile.Path(), L"\\\\?\\" + profile.Path()}) {
        SCOPED_TRACE(WideToUtf8(start));
        RecordingSink readable;
        LoadFolder(readable, start.c_str());
        // The control run: the start of the path does yield an item, so an empty result below is
        // due to the tail.
        ASSERT_EQ(1u, readable.items.size());

        std::wstring argument = start + tail;
        TestArguments arguments({L"/logsfolder", argument.c_str()});
        MainWindow window;
        LoadSaveSettings(window, false, nullptr);
        EXPECT_EQ(static_cast<size_t>(kMaxLogsFolder - 1), wcslen(window.options->logsFolder));
        RecordingSink sink;
        LoadFolder(sink, window.options->logsFolder);
        EXPECT_TRUE(sink.items.empty());
        // The unreadable folder is counted once, so the user can be told of it and does not just
        // see an empty list.
        EXPECT_EQ(1, sink.lockedFileCount);
    }
}

TEST(LoadSaveSettings, UsesTheFileBesideTheProgram) {
    wchar_t program[kMaxPath];
    ASSERT_GT(GetModuleFileNameW(nullptr, program, kMaxPath), 0u);
    std::wstring expected(program);
    // The next step cuts off four characters blindly, so the ending is checked first.
    ASSERT_EQ(L".exe", expected.substr(expected.size() - 4));
    expected = expected.substr(0, expected.size() - 4) + L".cfg";
    wchar_t path[kMaxPath];
    ASSERT_TRUE(GetConfigFilePath(path));
    EXPECT_EQ(WideToUtf8(expected), WideToUtf8(path));

    // Removes what an earlier run may have left, so the value loaded below can only come from this
    // save.
    DeleteFileW(path);
    {
        MainWindow window;
        window.options->saveFilterIndex = 6;
        LoadSaveSettings(window, true);
    }
    MainWindow window;
    LoadSaveSettings(window, false);
    // Deleting both proves that the save created the file and cleans up. It comes after the load,
    // which needs the file.
    EXPECT_TRUE(DeleteFileW(path));
    EXPECT_EQ(6, window.options->saveFilterIndex);
}
