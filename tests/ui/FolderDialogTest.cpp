// The real folder dialog under Wine: OK reloads the main window from the typed folder, Cancel
// changes nothing, resizing moves and stretches the controls by the size gained, the system's
// folder browser opens at the typed folder, and the longest and the empty folder.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "common/BoundedText.h"
#include "tests/support/LongFolder.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TestFolder.h"
#include "tests/ui/MainWindowHarness.h"
#include "tests/ui/WhenShown.h"
#include "ui/FolderDialog.h"

namespace {

// The id of the browser's status line (BIF_STATUSTEXT) in the system's folder browser.
constexpr int kBrowserStatus = 0x3743;
// The browser walks the shell's folders while it opens, which takes seconds on a loaded machine.
constexpr DWORD kBrowserWaitMs = 30000;

std::wstring ItemText(HWND dialog, int id) {
    // The extra character is room for the terminator that GetDlgItemTextW writes. The resize then
    // cuts the string to the count returned, so an empty control gives an empty string.
    std::wstring text(GetWindowTextLengthW(GetDlgItem(dialog, id)) + 1, L'\0');
    text.resize(GetDlgItemTextW(dialog, id, &text[0], static_cast<int>(text.size())));
    return text;
}

RECT ItemRect(HWND dialog, int id) {
    RECT rect;
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    // GetWindowRect answers in screen coordinates. Mapping both corners, which lie in a RECT like
    // two POINTs, gives positions that can be compared before and after a resize.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Tells the folder dialog from the other modal windows that one answer may meet, such as the
// warning or the system's browser, by two controls it must have.
bool IsFolderDialog(HWND dialog) {
    return GetDlgItem(dialog, IDC_FOLDER_EDIT) && GetDlgItem(dialog, IDC_FOLDER_BROWSE);
}

// Answers the folder dialog: types the text (unless null) and presses the button.
ModalAnswer::Answer TypeAndPress(const wchar_t* text, int button) {
    // Only the pointer is captured, so the text has to stay alive until the dialog has been
    // answered.
    return [text, button](HWND dialog) {
        if (text)
            SetDlgItemTextW(dialog, IDC_FOLDER_EDIT, text);
        PressButton(dialog, button);
    };
}

// Two profiles with different row counts: the first shows five rows and the second a single
// message, so the count alone tells which folder was loaded. The configuration file is deleted
// before and after each test so that stored settings don't carry over.
struct FolderDialogWindowTest : testing::Test {
    void SetUp() override {
        DeleteConfigFile();
        ASSERT_TRUE(BuildSmallProfile(first.Path()));
        ASSERT_TRUE(
            BuildMainDb(second.File(L"main.db"),
                        "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname,"
                        " chatmsg_type) VALUES (7, 1330000000, 'zoe', 'Zoe', 'only', '#zoe/$bob;1', 3);"));
    }
    void TearDown() override { DeleteConfigFile(); }

    TestFolder first{L"first"};
    TestFolder second{L"second"};
};

// Looks for the queued reload but leaves it there, so that a later Pump can still carry it out.
bool ReloadPending(HWND window) {
    MSG message;
    return PeekMessageW(&message, window, MSG_RELOAD, MSG_RELOAD, PM_NOREMOVE) != FALSE;
}

} // namespace

TEST_F(FolderDialogWindowTest, TypedFolderAndOkReloadsThatFolder) {
    OpenWindow w(L"/logsfolder \"" + first.Path() + L"\"");
    ASSERT_EQ(w.Rows(), 5);
    ModalAnswer answer(TypeAndPress(second.Path().c_str(), IDOK));
    // SendMessageW returns only after the modal dialog has closed, so the answer must already be
    // in place.
    SendMessageW(w.main->window, WM_COMMAND, MAKEWPARAM(IDM_CHOOSE_LOGS_FOLDER, 0), 0);
    ASSERT_EQ(answer.captions.size(), 1u);
    EXPECT_EQ(answer.captions[0], L"选择 skype日志文件夹");
    EXPECT_STREQ(w.main->options->logsFolder, second.Path().c_str());
    // The command only queues the reload. This check has to come before Pump, which takes the
    // message from the queue and changes the rows.
    EXPECT_TRUE(ReloadPending(w.main->window));
    w.Pump();
    EXPECT_EQ(w.Rows(), 1);
    EXPECT_EQ(w.Cell(0, 3), L"zoe");
    EXPECT_EQ(w.Title(), L"Chronoquaint:    " + second.Path());
}

TEST_F(FolderDialogWindowTest, CancelChangesNothingAndOkUnchangedStillReloads) {
    OpenWindow w(L"/logsfolder \"" + first.Path() + L"\"");
    ASSERT_EQ(w.Rows(), 5);
    {
        ModalAnswer answer(TypeAndPress(second.Path().c_str(), IDCANCEL));
        SendMessageW(w.main->window, WM_COMMAND, MAKEWPARAM(IDM_CHOOSE_LOGS_FOLDER, 0), 0);
        EXPECT_EQ(answer.captions.size(), 1u);
    }
    EXPECT_STREQ(w.main->options->logsFolder, first.Path().c_str());
    // Nothing may be queued after Cancel. The rows are still compared after Pump, which would let
    // a wrongly queued reload show itself.
    EXPECT_FALSE(ReloadPending(w.main->window));
    w.Pump();
    EXPECT_EQ(w.Rows(), 5);
    EXPECT_EQ(w.Title(), L"Chronoquaint:    " + first.Path());

    // The edit shows the folder in use; OK without a change still reloads it.
    std::wstring shown;
    ModalAnswer answer([&](HWND dialog) {
        shown = ItemText(dialog, IDC_FOLDER_EDIT);
        PressButton(dialog, IDOK);
    });
    SendMessageW(w.main->window, WM_COMMAND, MAKEWPARAM(IDM_CHOOSE_LOGS_FOLDER, 0), 0);
    EXPECT_EQ(shown, first.Path());
    EXPECT_TRUE(ReloadPending(w.main->window));
    w.Pump();
    EXPECT_EQ(w.Rows(), 5);
}

// Folders past the classic 259 characters are read like any other; one past the system's limit
// fills the record, and the reload warns about a folder it cannot read instead of reading another.
TEST_F(FolderDialogWindowTest, LongFoldersReloadOrWarnButAreNeverCut) {
    LongFolder deep(second.Path(), 300);
    ASSERT_TRUE(deep.Ready());
    // The deep folder gets a copy of the second profile's database, so one row in the list shows
    // that the long path was really read.
    ASSERT_TRUE(deep.Write(L"main.db", second.Read(L"main.db")));
    OpenWindow w(L"/logsfolder \"" + first.Path() + L"\"");
    ASSERT_EQ(w.Rows(), 5);
    // The run of x's alone is as long as the whole record, so the path is too long whatever the
    // length of the part before it.
    const std::wstring pastTheLimit = second.Path() + L"\\" + std::wstring(kLogsFolderSize, L'x');
    const struct {
        const std::wstring* typed;
        int rows;
        bool warned;
    } cases[] = {{&deep.Path(), 1, false}, {&pastTheLimit, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed->size());
        // Runs for the folder dialog and, in the second case, again for the warning. Text is typed
        // only into the first, while OK closes both.
        ModalAnswer answer([&](HWND dialog) {
            if (IsFolderDialog(dialog))
                SetDlgItemTextW(dialog, IDC_FOLDER_EDIT, c.typed->c_str());
            PressButton(dialog, IDOK);
        });
        SendMessageW(w.main->window, WM_COMMAND, MAKEWPARAM(IDM_CHOOSE_LOGS_FOLDER, 0), 0);
        // One place of the record belongs to the terminator. The deep folder is shorter than that
        // and stays whole; the longer path keeps its first kLogsFolderSize - 1 characters.
        const std::wstring kept = c.typed->substr(0, kLogsFolderSize - 1);
        EXPECT_EQ(std::wstring(w.main->options->logsFolder), kept);
        w.Pump();
        EXPECT_EQ(w.Rows(), c.rows);
        // The folder dialog, then the warning about sources that could not be read.
        ASSERT_EQ(answer.captions.size(), c.warned ? 2u : 1u);
        if (c.warned) {
            EXPECT_EQ(answer.captions[1], L"Chronoquaint");
        }
        EXPECT_EQ(w.Title(), L"Chronoquaint:    " + kept);
    }
    // The dialog shows the deep folder whole again.
    CopyText(w.main->options->logsFolder, deep.Path().c_str());
    std::wstring shown;
    ModalAnswer answer([&](HWND dialog) {
        shown = ItemText(dialog, IDC_FOLDER_EDIT);
        // Cancel is enough here, because only the text shown at opening matters.
        PressButton(dialog, IDCANCEL);
    });
    SendMessageW(w.main->window, WM_COMMAND, MAKEWPARAM(IDM_CHOOSE_LOGS_FOLDER, 0), 0);
    EXPECT_EQ(shown, deep.Path());
}

TEST(FolderDialog, LongestAndEmptyFolders) {
    const std::wstring longest(kLogsFolderSize - 1, L'a');
    struct {
        std::wstring start;
        bool type; // false: OK on the text as shown
        std::wstring typed;
        std::wstring shown;
        std::wstring chosen;
    } cases[] = {
        {longest, false, L"", longest, longest},
        {L"", true, longest + L"bc", L"", longest}, // past the limit: the record full, never less
        {L"C:\\logs", true, L"", L"C:\\logs", L""}, // emptied: the empty folder is accepted
        {L"", false, L"", L"", L""},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
        auto& c = cases[i];
        wchar_t folder[kLogsFolderSize];
        // lstrcpynW counts the terminator in its limit, so the longest case, of kLogsFolderSize -
        // 1 characters, is copied whole.
        lstrcpynW(folder, c.start.c_str(), kLogsFolderSize);
        std::wstring shown;
        LRESULT limit = 0;
        ModalAnswer answer([&](HWND dialog) {
            // Read before anything is typed, so that it holds the text the dialog started with.
            shown = ItemText(dialog, IDC_FOLDER_EDIT);
            limit = SendDlgItemMessageW(dialog, IDC_FOLDER_EDIT, EM_GETLIMITTEXT, 0, 0);
            // An edit's limit holds back typing but not text set by a program. The case that is
            // two characters too long therefore reaches the dialog whole and has to be cut when OK
            // is handled.
            if (c.type)
                SetDlgItemTextW(dialog, IDC_FOLDER_EDIT, c.typed.c_str());
            PressButton(dialog, IDOK);
        });
        EXPECT_TRUE(ChooseLogsFolder(nullptr, folder)) << i;
        EXPECT_EQ(shown, c.shown) << i;
        EXPECT_EQ(std::wstring(folder), c.chosen) << i;
        EXPECT_EQ(limit, kLogsFolderSize - 1) << "typing stops short of the longest folder";
    }
}

TEST(FolderDialog, ResizingMovesAndStretchesByTheSizeGained) {
    const int controls[] = {IDC_FOLDER_EDIT, IDC_FOLDER_BROWSE, IDOK, IDCANCEL};
    // fx, fy, fw of each control, in the order above.
    const int factors[][3] = {{0, 0, 1}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}};
    // The dialog object is used directly, not through ChooseLogsFolder, so that its layout can be
    // read while it runs.
    FolderDialog chooser;
    // The size checks sit inside a callback. Without this flag the test would pass even if the
    // callback never ran.
    bool checked = false;
    ModalAnswer answer([&](HWND dialog) {
        // The handle is captured by value because the enclosing handler may have returned by the
        // time this runs. The test's own variables can be captured by reference, since RunModal
        // keeps them alive until the dialog closes.
        WhenShown(dialog, [&, dialog](bool) {
            RECT client;
            GetClientRect(dialog, &client);
            RECT before[4];
            for (int i = 0; i < 4; i++)
                before[i] = ItemRect(dialog, controls[i]);
            RECT window;
            GetWindowRect(dialog, &window);
            // Each change is added to the original window size, not to the one before it, so the
            // results are compared with the first positions every time. With {-60, -10} the edit
            // gets 60 narrower, Browse moves 60 left, and OK and Cancel move 60 left and 10 up.
            // The last change shrinks the width while the height grows.
            for (SIZE change : {SIZE{120, 45}, SIZE{-60, -10}, SIZE{-200, 30}}) {
                SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + change.cx,
                             window.bottom - window.top + change.cy, SWP_NOZORDER | SWP_NOMOVE);
                RECT now;
                GetClientRect(dialog, &now);
                int dx = now.right - client.right;
                int dy = now.bottom - client.bottom;
                // The frame keeps its thickness, so the client area gains what the window gains. A
                // minimum size that stopped the change would show up here.
                EXPECT_EQ(dx, change.cx);
                for (int i = 0; i < 4; i++) {
                    RECT r = ItemRect(dialog, controls[i]);
                    EXPECT_EQ(r.left, before[i].left + factors[i][0] * dx) << controls[i];
                    EXPECT_EQ(r.top, before[i].top + factors[i][1] * dy) << controls[i];
                    EXPECT_EQ(r.right - r.left, before[i].right - before[i].left + factors[i][2] * dx)
                        << controls[i];
                    EXPECT_EQ(r.bottom - r.top, before[i].bottom - before[i].top) << controls[i];
                }
                // The grip is painted in the new corner.
                UpdateWindow(dialog);
                // UpdateWindow has a pending paint done before it returns, so the rectangle is
                // read after the drawing for this size.
                EXPECT_EQ(chooser.layout.gripRect.right, now.right);
                EXPECT_EQ(chooser.layout.gripRect.bottom, now.bottom);
                EXPECT_EQ(chooser.layout.gripRect.right - chooser.layout.gripRect.left,
                          GetSystemMetrics(SM_CXHSCROLL));
            }
            MINMAXINFO limits = {};
            // The structure starts at zero, so the 200 and 100 expected below must have been
            // filled in while this message was handled.
            SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
            EXPECT_EQ(limits.ptMinTrackSize.x, 200);
            EXPECT_EQ(limits.ptMinTrackSize.y, 100);
            checked = true;
            PressButton(dialog, IDCANCEL);
        });
    });
    EXPECT_FALSE(chooser.RunModal(nullptr));
    EXPECT_TRUE(checked);
}

TEST(FolderDialog, BrowserOpensAtTheTypedFolderAndItsChoiceReplacesTheText) {
    // The shell's browser needs COM on this thread. The result is kept because CoUninitialize may
    // balance only a call that succeeded, which includes S_FALSE for a thread already initialized.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    TestFolder start{L"start"};
    // A folder that has been there a while: Wine's browser often fails to select one made a
    // moment ago, and then opens at the desktop.
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring typed = system;
    std::wstring status;
    std::wstring afterBrowse;
    // Called once for each window. The first call types the folder and presses Browse; that opens
    // the browser, for which the second call sets up the waiting below.
    ModalAnswer answer([&](HWND dialog) {
        if (IsFolderDialog(dialog)) {
            SetDlgItemTextW(dialog, IDC_FOLDER_EDIT, typed.c_str());
            PressButton(dialog, IDC_FOLDER_BROWSE);
            return;
        }
        // The browser: its status line shows the folder it was opened at; OK takes it.
        WhenReady(
            [&, dialog] {
                std::wstring shown = ItemText(dialog, kBrowserStatus);
                // Compared without regard to case, as the shell may spell the same path with other
                // capitals than GetSystemDirectoryW.
                return CompareStringOrdinal(shown.c_str(), -1, typed.c_str(), -1, TRUE) == CSTR_EQUAL;
            },
            [&, dialog](bool) {
                status = ItemText(dialog, kBrowserStatus);
                // The owner has to be fetched before OK is pressed, because the browser's handle
                // is no longer valid once it has closed.
                HWND owner = GetWindow(dialog, GW_OWNER);
                PressButton(dialog, IDOK);
                // A modal browser keeps its owner disabled, so the owner being enabled again marks
                // the browser's end. Only then are its text read and its Cancel pressed.
                WhenReady([owner] { return IsWindowEnabled(owner) != FALSE; },
                          [&, owner](bool) {
                              afterBrowse = ItemText(owner, IDC_FOLDER_EDIT);
                              PressButton(owner, IDCANCEL);
                          },
                          kBrowserWaitMs);
            },
            kBrowserWaitMs);
    });
    wchar_t folder[kLogsFolderSize];
    lstrcpynW(folder, start.Path().c_str(), kLogsFolderSize);
    // The edit already held the browser's choice when Cancel was pressed, so this also shows that
    // browsing alone doesn't change the caller's buffer.
    EXPECT_FALSE(ChooseLogsFolder(nullptr, folder));
    EXPECT_STREQ(folder, start.Path().c_str()); // cancelled: unchanged
    EXPECT_EQ(answer.captions.size(), 2u);
    EXPECT_EQ(CompareStringOrdinal(status.c_str(), -1, typed.c_str(), -1, TRUE), CSTR_EQUAL)
        << WideToUtf8(status);
    EXPECT_EQ(CompareStringOrdinal(afterBrowse.c_str(), -1, typed.c_str(), -1, TRUE), CSTR_EQUAL)
        << WideToUtf8(afterBrowse);

    // A network path: the browser opens at its default place, and OK there still replaces the text.
    const std::wstring network = L"\\\\server\\share";
    std::wstring chosen;
    ModalAnswer networkAnswer([&](HWND dialog) {
        if (IsFolderDialog(dialog)) {
            SetDlgItemTextW(dialog, IDC_FOLDER_EDIT, network.c_str());
            PressButton(dialog, IDC_FOLDER_BROWSE);
            return;
        }
        // There is no known path to wait for in the status line here, so it is enough that the
        // browser is shown.
        WhenShown(
            dialog,
            [&, dialog](bool) {
                HWND owner = GetWindow(dialog, GW_OWNER);
                PressButton(dialog, IDOK);
                WhenReady([owner] { return IsWindowEnabled(owner) != FALSE; },
                          [&, owner](bool) {
                              chosen = ItemText(owner, IDC_FOLDER_EDIT);
                              PressButton(owner, IDOK);
                          },
                          kBrowserWaitMs);
            },
            kBrowserWaitMs);
    });
    EXPECT_TRUE(ChooseLogsFolder(nullptr, folder));
    EXPECT_EQ(networkAnswer.captions.size(), 2u);
    EXPECT_FALSE(chosen.empty());
    // If the browser's choice had not replaced the edit's text, the typed network path would still
    // be there.
    EXPECT_NE(chosen, network);
    EXPECT_EQ(std::wstring(folder), chosen);
    if (SUCCEEDED(com))
        CoUninitialize();
}

namespace {

// Keeps the browser messages that the callback sends to it.
struct SentToBrowser {
    UINT message;
    WPARAM wParam;
    // A copy, because the pointer sent with the message need not stay valid after the call.
    std::wstring text;
};
// Kept outside the test because a window procedure is a plain function and can't capture a test's
// variables. It has to be cleared before each check.
std::vector<SentToBrowser> sent;

// Records the two messages of interest and passes the rest on. The default handling is needed even
// for creation, since CreateWindowExW fails if WM_NCCREATE isn't answered with TRUE.
LRESULT CALLBACK FakeBrowserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == BFFM_SETSELECTIONW || message == BFFM_SETSTATUSTEXTW) {
        sent.push_back({message, wParam, reinterpret_cast<const wchar_t*>(lParam)});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

TEST(FolderDialog, BrowserCallbackSelectsTheFolderUnlessItIsANetworkPath) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = FakeBrowserProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"cq.FakeBrowser";
    RegisterClassW(&windowClass);
    // The window is never shown and needs no message loop: a message sent from its own thread
    // calls the procedure directly.
    HWND browser = CreateWindowExW(0, L"cq.FakeBrowser", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(browser, nullptr);
    // Two leading backslashes make a network path, for which nothing is sent. One backslash
    // doesn't, and the empty folder is still passed on for selection.
    struct {
        const wchar_t* folder;
        bool selected;
    } cases[] = {
        {L"C:\\windows", true},
        {L"\\\\server\\share", false},
        {L"\\single", true},
        {L"", true},
    };
    for (auto& c : cases) {
        sent.clear();
        // The last argument is the caller's data, through which the browser hands the starting
        // folder to its callback.
        EXPECT_EQ(FolderBrowserCallback(browser, BFFM_INITIALIZED, 0, reinterpret_cast<LPARAM>(c.folder)), 0);
        ASSERT_EQ(sent.size(), c.selected ? 1u : 0u) << WideToUtf8(c.folder);
        if (c.selected) {
            EXPECT_EQ(sent[0].message, static_cast<UINT>(BFFM_SETSELECTIONW));
            // TRUE tells the browser that the selection is given as a path string and not as an
            // item list.
            EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>(TRUE));
            EXPECT_EQ(sent[0].text, c.folder);
        }
    }

    // A selected file-system folder shows its path in the status line; a virtual folder shows nothing.
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    PIDLIST_ABSOLUTE folderItem = nullptr;
    ASSERT_EQ(SHParseDisplayName(windows, nullptr, &folderItem, 0, nullptr), S_OK);
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives), S_OK);
    sent.clear();
    // For a changed selection the third argument carries the item list of the folder now selected.
    EXPECT_EQ(FolderBrowserCallback(browser, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(folderItem), 0), 0);
    EXPECT_EQ(FolderBrowserCallback(browser, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(drives), 0), 0);
    // Two calls but one message: the drives folder has no file-system path, so only the Windows
    // folder's path was sent.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, static_cast<UINT>(BFFM_SETSTATUSTEXTW));
    EXPECT_EQ(CompareStringOrdinal(sent[0].text.c_str(), -1, windows, -1, TRUE), CSTR_EQUAL);
    // The shell allocated both item lists with the COM task allocator, and the caller has to free
    // them.
    CoTaskMemFree(folderItem);
    CoTaskMemFree(drives);
    DestroyWindow(browser);
}
