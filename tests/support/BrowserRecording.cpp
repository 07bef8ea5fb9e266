/*
 * Points the user's WineBrowser setting at a recording script for the lifetime of an object, and
 * reads back the log of what was opened. The constructor saves the old value before it writes its
 * own, and the destructor restores it, or deletes the value if there was none. The log has one
 * fixed path and is deleted at both ends, so old targets do not reach the next test.
 */
#include "tests/support/BrowserRecording.h"

#include "tests/support/TestFolder.h"

namespace {

constexpr wchar_t kBrowserKey[] = L"Software\\Wine\\WineBrowser";

} // namespace

BrowserRecording::BrowserRecording() {
    log_ = HostPathToWindows(CQ_BINARY_DIR "/record-browser.log");
    DeleteFileW(log_.c_str());
    wchar_t previous[1024] = {};
    DWORD size = sizeof(previous);
    hadPrevious_ = RegGetValueW(HKEY_CURRENT_USER, kBrowserKey, L"Browsers", RRF_RT_REG_SZ, nullptr, previous,
                                &size) == ERROR_SUCCESS;
    previous_ = previous;
    // winebrowser runs the named host program with the target as its argument.
    std::wstring browser = Utf8ToWide(CQ_BINARY_DIR "/record-browser.sh");
    RegSetKeyValueW(HKEY_CURRENT_USER, kBrowserKey, L"Browsers", REG_SZ, browser.c_str(),
                    static_cast<DWORD>((browser.size() + 1) * sizeof(wchar_t)));
}

BrowserRecording::~BrowserRecording() {
    if (hadPrevious_)
        RegSetKeyValueW(HKEY_CURRENT_USER, kBrowserKey, L"Browsers", REG_SZ, previous_.c_str(),
                        static_cast<DWORD>((previous_.size() + 1) * sizeof(wchar_t)));
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kBrowserKey, L"Browsers");
    DeleteFileW(log_.c_str());
}

std::string BrowserRecording::Read() {
    return ReadWholeFile(log_);
}

// Reads once even with a timeout of 0. The unsigned subtraction stays right when GetTickCount
// wraps around.
std::string BrowserRecording::Wait(DWORD timeoutMs) {
    DWORD start = GetTickCount();
    std::string text;
    while ((text = Read()).empty() && GetTickCount() - start < timeoutMs)
        Sleep(50);
    return text;
}
