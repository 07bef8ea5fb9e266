// Which loaded module of this process holds an address, for the crash report. Two methods: the
// process-status library (psapi.dll, on NT-family systems) and the tool-help snapshot of kernel32
// (elsewhere); each is looked up once per run and kept.
#pragma once

#include <windows.h>

constexpr int kModulePathSize = 260;

struct ModuleRecord {
    wchar_t path[kModulePathSize];
    DWORD imageSize;
    DWORD baseAddress;
};

enum class ModuleLookupMethod { None, ProcessStatus, ToolHelp };

// A pointer as the 32-bit address the report shows and the lookup compares.
inline DWORD AddressOf(const void* pointer) {
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pointer));
}

// base <= address < base + size, as unsigned 32-bit numbers.
bool ModuleContains(DWORD baseAddress, DWORD imageSize, DWORD address);

// Turns a path as the process-status library reports it into a drive path: a device prefix in
// front of the drive letter is dropped, "\SystemRoot" becomes the Windows folder, and a path from
// the root gets the Windows folder's drive.
void NormalizeModulePath(const wchar_t* path, const wchar_t* windowsFolder, wchar_t (&out)[kModulePathSize]);

// The file name part of a path: what follows the last backslash or slash.
const wchar_t* ModuleFileName(const wchar_t* path);

// The method of this system (process status on the NT family), made available at the first call;
// None when its functions are missing.
ModuleLookupMethod PrepareModuleLookup();

// The first module of this process that holds the address, by one method; false when that method
// is unavailable or no module holds it.
bool FindModuleWithProcessStatus(DWORD address, ModuleRecord& found);
bool FindModuleWithToolHelp(DWORD address, ModuleRecord& found);
