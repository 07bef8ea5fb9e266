// The real program in window mode on a profile written by the real client: the list is read from
// outside the process, as a screen reader would, then the window is closed as a user would.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/app/ProgramRun.h"
#include "tests/support/TestFolder.h"
#include "tools/RemoteWindow.h"

namespace {

constexpr DWORD kLoadLimitMs = 60000;
constexpr int kCellSize = 512;

std::wstring StatusText(HANDLE process, HWND status) {
    RemoteBlock block(process, kCellSize * sizeof(wchar_t));
    wchar_t text[kCellSize] = {};
    block.Write(text, sizeof(text));
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(status, SB_GETTEXTW, 0, block.At(0), SMTO_NORMAL, kLoadLimitMs, &length) ||
        LOWORD(length) >= kCellSize)
        return L"";
    block.Read(text, sizeof(text));
    text[kCellSize - 1] = 0;
    return text;
}

std::wstring CellText(HANDLE process, HWND list, int row, int column) {
    RemoteBlock block(process, sizeof(LVITEMW) + kCellSize * sizeof(wchar_t));
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(block.At(sizeof(LVITEMW)));
    item.cchTextMax = kCellSize;
    block.Write(&item, sizeof(item));
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), block.At(0));
    wchar_t text[kCellSize] = {};
    block.Read(text, sizeof(text), sizeof(LVITEMW));
    text[kCellSize - 1] = 0;
    return text;
}

// The program started with arguments, its window found once the first load has ended.
struct RunningWindow {
    RunningWindow(const ProgramCopy& copy, const std::wstring& arguments) {
        std::wstring line = L"\"" + copy.File(L"Chronoquaint.exe") + L"\" " + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process))
            return;
        DWORD started = GetTickCount();
        while (GetTickCount() - started < kLoadLimitMs) {
            if (!window)
                window = FindProcessWindow(process.dwProcessId, L"Chronoquaint");
            // The count text appears when the first load has ended.
            if (window && !(status = StatusText(process.hProcess, GetDlgItem(window, 257))).empty())
                break;
            if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
                break;
        }
    }
    ~RunningWindow() {
        if (process.hProcess) {
            TerminateProcess(process.hProcess, 99);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    // Closes the window as a user would; the exit code, or 99 when the program did not end.
    DWORD Close() {
        PostMessageW(window, WM_CLOSE, 0, 0);
        DWORD code = 99;
        if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
    std::wstring Title() {
        wchar_t title[512] = {};
        GetWindowTextW(window, title, 512);
        return title;
    }

    PROCESS_INFORMATION process = {};
    HWND window = nullptr;
    std::wstring status;
};

} // namespace

TEST(WindowModeE2E, ShowsTheSampleProfileAndSavesSettingsOnClose) {
    if (!CQ_HAVE_SAMPLES)
        GTEST_SKIP() << "no samples of the real client beside the project";
    ProgramCopy copy;
    ASSERT_TRUE(copy.Ready());
    RunningWindow run(copy, L"/logsfolder \"" + SamplesFolder(L"win-7.4-acc1") + L"\"");
    ASSERT_NE(run.window, nullptr);
    HWND list = GetDlgItem(run.window, 259);
    HANDLE process = run.process.hProcess;
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 22);
    EXPECT_EQ(run.status, L"22 项目(s),选定 1 ");
    EXPECT_EQ(CellText(process, list, 0, 1), L"聊天信息");
    EXPECT_FALSE(CellText(process, list, 0, 3).empty());
    EXPECT_FALSE(CellText(process, list, 21, 2).empty());
    EXPECT_EQ(run.Title(), L"Chronoquaint:    " + SamplesFolder(L"win-7.4-acc1"));
    EXPECT_EQ(run.Close(), 0u);

    std::string config = ReadWholeFile(copy.File(L"Chronoquaint.cfg"));
    EXPECT_NE(config.find("[General]"), std::string::npos);
    EXPECT_NE(config.find("WinPos=2C 00 00 00"), std::string::npos);
    EXPECT_NE(config.find("Columns="), std::string::npos);
    EXPECT_EQ(FileExists(copy.File(L"report.html")), false);
}

// "/nosaveload": the configuration is neither read nor written, and "/logsfolder" goes with it.
TEST(WindowModeE2E, NoSaveLoadIgnoresTheSettingsAndTheLogsFolder) {
    if (!CQ_HAVE_SAMPLES)
        GTEST_SKIP() << "no samples of the real client beside the project";
    ProgramCopy copy;
    ASSERT_TRUE(copy.Ready());
    // Settings that would hide every kind of entry, were they read.
    const std::string saved = "[General]\r\nShowIncomingCalls=0\r\nShowOutgoingCalls=0\r\n"
                              "ShowChatMessages=0\r\nShowSendFiles=0\r\nShowRecvFiles=0\r\n";
    ASSERT_TRUE(WriteWholeFile(copy.File(L"Chronoquaint.cfg"), saved));
    RunningWindow run(copy, L"/nosaveload /logsfolder \"" + SamplesFolder(L"win-7.4-acc1") + L"\"");
    ASSERT_NE(run.window, nullptr);
    EXPECT_NE(run.Title(), L"Chronoquaint:    " + SamplesFolder(L"win-7.4-acc1"));
    EXPECT_EQ(run.Close(), 0u);
    EXPECT_TRUE(ReadWholeFile(copy.File(L"Chronoquaint.cfg")) == saved);
}
