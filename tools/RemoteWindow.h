// Reading another process's windows: a block of memory in that process for the messages that take
// a pointer (list, header, toolbar and status-bar texts and rectangles), the process of a window,
// and a process's top-level window of a class. Shared by the Windows-side tools and the tests
// that drive the real program from outside.
#pragma once

#include <windows.h>

#include <cwchar>

class RemoteBlock {
  public:
    RemoteBlock(HANDLE process, SIZE_T size) : process_(process) {
        address_ = process ? VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE) : nullptr;
    }
    ~RemoteBlock() {
        if (address_)
            VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    bool Ready() const { return address_ != nullptr; }
    // The address of offset in the other process, as a message parameter.
    LPARAM At(SIZE_T offset) const { return reinterpret_cast<LPARAM>(static_cast<char*>(address_) + offset); }
    bool Write(const void* bytes, SIZE_T size, SIZE_T offset = 0) const {
        return address_ && WriteProcessMemory(process_, static_cast<char*>(address_) + offset, bytes, size, nullptr);
    }
    bool Read(void* bytes, SIZE_T size, SIZE_T offset = 0) const {
        return address_ && ReadProcessMemory(process_, static_cast<char*>(address_) + offset, bytes, size, nullptr);
    }

  private:
    HANDLE process_;
    void* address_;
};

// The process of a window, opened for its memory; closed when the object goes.
class WindowProcess {
  public:
    explicit WindowProcess(HWND window) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        handle = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    }
    ~WindowProcess() {
        if (handle)
            CloseHandle(handle);
    }
    WindowProcess(const WindowProcess&) = delete;
    WindowProcess& operator=(const WindowProcess&) = delete;

    HANDLE handle = nullptr;
};

struct ProcessWindowSearch {
    DWORD processId;
    const wchar_t* className;
    HWND found;
};

inline BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<ProcessWindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (owner == search->processId && std::wcscmp(name, search->className) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The first top-level window of the class that the process owns, or null.
inline HWND FindProcessWindow(DWORD processId, const wchar_t* className) {
    ProcessWindowSearch search = {processId, className, nullptr};
    EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
