/*
 * Copies the program into a temporary folder, starts it there and polls until it ends or the time
 * limit passes. Between waits, one sweep over the windows of the child's first thread answers each
 * visible one and records it in the ProgramRun being filled. The list of answered windows lives as
 * long as the run, so a window seen in several sweeps is counted once. Answers are posted, not
 * sent, so a busy child can't block the loop there.
 */
#include "tests/app/ProgramRun.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "tests/support/TestFolder.h"

namespace {

constexpr DWORD kPollMs = 20; // between looks for windows of the child
constexpr DWORD kGetTextTimeoutMs = 2000;
constexpr int kTextSize = 1024;

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// WM_GETTEXT crosses the process boundary, unlike GetWindowText on another process's control. Not
// SMTO_ABORTIFHUNG: a program that has just spent seconds reading (a busy database) can pass for
// hung, and its box would be read as having no text.
std::wstring TextOf(HWND window) {
    // Stays zeroed if the call times out, so the caller gets an empty string.
    wchar_t text[kTextSize] = {};
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, kTextSize, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                        kGetTextTimeoutMs, &result);
    text[kTextSize - 1] = 0;
    return text;
}

// Keeps the first static control that has text; an empty one, such as an icon's, is passed over.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM param) {
    if (_wcsicmp(ClassOf(child).c_str(), L"Static") == 0) {
        std::wstring text = TextOf(child);
        if (!text.empty() && reinterpret_cast<std::wstring*>(param)->empty())
            *reinterpret_cast<std::wstring*>(param) = text;
    }
    return TRUE;
}

constexpr DWORD kRepostMs = 500; // a window still there after an answer is answered again

struct AnsweredWindow {
    HWND window;
    DWORD answeredAt;
};

struct WindowSweep {
    ProgramRun* run;
    std::vector<AnsweredWindow>* answered;
};

// Counts a window at first sight only, but may answer it many times. Returning TRUE keeps the
// enumeration going.
BOOL CALLBACK AnswerWindow(HWND window, LPARAM param) {
    WindowSweep& sweep = *reinterpret_cast<WindowSweep*>(param);
    if (!IsWindowVisible(window))
        return TRUE;
    bool dialog = ClassOf(window) == L"#32770";
    auto known = std::find_if(sweep.answered->begin(), sweep.answered->end(),
                              [window](const AnsweredWindow& a) { return a.window == window; });
    if (known == sweep.answered->end()) {
        sweep.answered->push_back({window, GetTickCount()});
        if (dialog) {
            if (sweep.run->messageBoxes == 0) {
                sweep.run->boxCaption = TextOf(window);
                EnumChildWindows(window, CollectStaticText, reinterpret_cast<LPARAM>(&sweep.run->boxText));
            }
            sweep.run->messageBoxes++;
        } else {
            sweep.run->windowsClosed++;
        }
    } else if (GetTickCount() - known->answeredAt < kRepostMs) {
        // Answered at tick 1000, a window is left alone at 1480 and answered again from 1500 on.
        // The unsigned difference stays right when the tick count wraps.
        return TRUE;
    } else {
        known->answeredAt = GetTickCount();
    }
    if (dialog)
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    else
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

} // namespace

ProgramCopy::ProgramCopy() {
    static int counter = 0;
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    wchar_t name[64];
    // Process id plus counter keeps copies apart: the third one in process 4120 gets
    // cq-run-4120-2.
    _snwprintf(name, 63, L"cq-run-%lu-%d", GetCurrentProcessId(), counter++);
    name[63] = 0;
    folder_ = std::wstring(temp) + name;
    CreateDirectoryW(folder_.c_str(), nullptr);
    std::wstring program = HostPathToWindows(CQ_PROGRAM_PATH);
    ready_ = CopyFileW(program.c_str(), File(L"Chronoquaint.exe").c_str(), FALSE) != FALSE;
}

ProgramCopy::~ProgramCopy() {
    RemoveTree(folder_);
}

ProgramRun ProgramCopy::Run(const std::wstring& arguments, const wchar_t* currentDirectory,
                            unsigned long timeoutMs) const {
    ProgramRun run;
    std::wstring line = L"\"" + File(L"Chronoquaint.exe") + L"\" " + arguments;
    // CreateProcessW may write into the command line, so it needs a mutable, terminated buffer.
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // A failed start returns the defaults: exited false and exitCode 0, where a terminated child
    // normally gives 99.
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, currentDirectory,
                        &startup, &process))
        return run;

    std::vector<AnsweredWindow> answered;
    WindowSweep sweep = {&run, &answered};
    DWORD started = GetTickCount();
    for (;;) {
        // This wait is also the pause between sweeps.
        if (WaitForSingleObject(process.hProcess, kPollMs) == WAIT_OBJECT_0) {
            run.exited = true;
            break;
        }
        if (GetTickCount() - started > timeoutMs) {
            TerminateProcess(process.hProcess, 99);
            // Termination is asynchronous; the exit code is final, and the program file can be
            // deleted, only once the process has ended.
            WaitForSingleObject(process.hProcess, 5000);
            break;
        }
        EnumThreadWindows(process.dwThreadId, AnswerWindow, reinterpret_cast<LPARAM>(&sweep));
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exitCode = code;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

std::wstring ListFolder(const std::wstring& folder) {
    std::wstring joined;
    for (const std::wstring& name : FolderEntries(folder))
        joined += (joined.empty() ? L"" : L" ") + name;
    return joined;
}

// True for a folder as well.
bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
