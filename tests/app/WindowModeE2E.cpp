// The real program in window mode on a profile written by the real client: the list is read from
// outside the process, as a screen reader would, then the window is closed as a user would.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/app/ProgramRun.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr DWORD kLoadLimitMs = 60000;
constexpr int kCellSize = 512;

// A block in the program's memory for the messages that take a pointer.
class RemoteBlock {
  public:
    RemoteBlock(HANDLE process, SIZE_T size) : process_(process) {
        address_ = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBlock() {
        if (address_)
            VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    char* At(SIZE_T offset) const { return static_cast<char*>(address_) + offset; }
    bool Write(SIZE_T offset, const void* bytes, SIZE_T size) const {
        return WriteProcessMemory(process_, At(offset), bytes, size, nullptr);
    }
    bool Read(SIZE_T offset, void* bytes, SIZE_T size) const {
        return ReadProcessMemory(process_, At(offset), bytes, size, nullptr);
    }

  private:
    HANDLE process_;
    void* address_;
};

std::wstring StatusText(HANDLE process, HWND status) {
    RemoteBlock block(process, kCellSize * sizeof(wchar_t));
    wchar_t text[kCellSize] = {};
    block.Write(0, text, sizeof(text));
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(block.At(0)), SMTO_NORMAL,
                             kLoadLimitMs, &length) ||
        LOWORD(length) >= kCellSize)
        return L"";
    block.Read(0, text, sizeof(text));
    text[kCellSize - 1] = 0;
    return text;
}

std::wstring CellText(HANDLE process, HWND list, int row, int column) {
    RemoteBlock block(process, sizeof(LVITEMW) + kCellSize * sizeof(wchar_t));
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(block.At(sizeof(LVITEMW)));
    item.cchTextMax = kCellSize;
    block.Write(0, &item, sizeof(item));
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.At(0)));
    wchar_t text[kCellSize] = {};
    block.Read(sizeof(LVITEMW), text, sizeof(text));
    text[kCellSize - 1] = 0;
    return text;
}

struct FoundWindow {
    DWORD processId;
    HWND window;
};

BOOL CALLBACK FindProgramWindow(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<FoundWindow*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (owner == found->processId && std::wstring(name) == L"Chronoquaint") {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

TEST(WindowModeE2E, ShowsTheSampleProfileAndSavesSettingsOnClose) {
    if (!CQ_HAVE_SAMPLES)
        GTEST_SKIP() << "no samples of the real client beside the project";
    ProgramCopy copy;
    ASSERT_TRUE(copy.Ready());
    std::wstring line = L"\"" + copy.File(L"Chronoquaint.exe") + L"\" /logsfolder \"" +
                        SamplesFolder(L"win-7.4-acc1") + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));

    FoundWindow found = {process.dwProcessId, nullptr};
    std::wstring status;
    DWORD started = GetTickCount();
    while (GetTickCount() - started < kLoadLimitMs) {
        if (!found.window)
            EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&found));
        // The count text appears when the first load has ended.
        if (found.window && !(status = StatusText(process.hProcess, GetDlgItem(found.window, 257))).empty())
            break;
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            break;
    }
    ASSERT_NE(found.window, nullptr);
    HWND list = GetDlgItem(found.window, 259);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 22);
    EXPECT_EQ(status, L"22 项目(s),选定 1 ");
    EXPECT_EQ(CellText(process.hProcess, list, 0, 1), L"聊天信息");
    EXPECT_FALSE(CellText(process.hProcess, list, 0, 3).empty());
    EXPECT_FALSE(CellText(process.hProcess, list, 21, 2).empty());
    wchar_t title[512] = {};
    GetWindowTextW(found.window, title, 512);
    EXPECT_EQ(std::wstring(title), L"Chronoquaint:    " + SamplesFolder(L"win-7.4-acc1"));

    PostMessageW(found.window, WM_CLOSE, 0, 0);
    bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process.hProcess, 99);
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_TRUE(ended);
    EXPECT_EQ(code, 0u);

    std::string config = ReadWholeFile(copy.File(L"Chronoquaint.cfg"));
    EXPECT_NE(config.find("[General]"), std::string::npos);
    EXPECT_NE(config.find("WinPos=2C 00 00 00"), std::string::npos);
    EXPECT_NE(config.find("Columns="), std::string::npos);
    EXPECT_EQ(FileExists(copy.File(L"report.html")), false);
}
