/*
 * Finds the loaded module whose address range holds a given address, by one of two system
 * interfaces bound at run time. PrepareModuleLookup picks the interface by system family and
 * resolves its functions; the matching Find function then walks the modules, tests each with
 * ModuleContains and fills the record at the first hit. Both Find functions resolve for themselves
 * as well, so calling them without the preparation also works. The resolved pointers, the system
 * family and the module array are static and unguarded by a lock, so callers must not run lookups
 * at the same time.
 */
#include "crash/ModuleLookup.h"

#include <psapi.h>
#include <tlhelp32.h>

#include "common/BoundedText.h"
#include "ui/ShellHelpers.h"

namespace {

constexpr int kMaxModules = 4096;
constexpr wchar_t kSystemRoot[] = L"\\systemroot";
constexpr int kSystemRootLength = 11;

using EnumProcessModulesFunction = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
using GetModuleFileNameExFunction = DWORD(WINAPI*)(HANDLE, HMODULE, wchar_t*, DWORD);
using GetModuleInformationFunction = BOOL(WINAPI*)(HANDLE, HMODULE, MODULEINFO*, DWORD);
using CreateSnapshotFunction = HANDLE(WINAPI*)(DWORD, DWORD);
using ModuleWalkFunction = BOOL(WINAPI*)(HANDLE, MODULEENTRY32W*);

// Program-wide: each method is resolved once per run, and psapi.dll then stays loaded for the
// rest of it, since the crash report may run again.
struct ProcessStatusMethod {
    // Says that the lookup was tried, not that it worked; available tells that.
    bool resolved = false;
    bool available = false;
    EnumProcessModulesFunction enumModules = nullptr;
    GetModuleFileNameExFunction moduleFileName = nullptr;
    GetModuleInformationFunction moduleInformation = nullptr;
};

struct ToolHelpMethod {
    bool resolved = false;
    bool available = false;
    CreateSnapshotFunction createSnapshot = nullptr;
    ModuleWalkFunction firstModule = nullptr;
    ModuleWalkFunction nextModule = nullptr;
};

ProcessStatusMethod processStatus;
ToolHelpMethod toolHelp;

// A missing export stays null through the casts, which is what the availability tests rely on.
// Function must match the export's real signature and calling convention, since nothing checks it.
template <typename Function> Function Resolve(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

bool ResolveProcessStatus() {
    if (processStatus.resolved)
        return processStatus.available;
    // Set before the attempt, so that a failure is remembered too and later calls return false
    // without loading again.
    processStatus.resolved = true;
    HMODULE library = LoadLibraryW(L"psapi.dll");
    if (!library)
        return false;
    processStatus.enumModules = Resolve<EnumProcessModulesFunction>(library, "EnumProcessModules");
    processStatus.moduleFileName = Resolve<GetModuleFileNameExFunction>(library, "GetModuleFileNameExW");
    processStatus.moduleInformation = Resolve<GetModuleInformationFunction>(library, "GetModuleInformation");
    processStatus.available =
        processStatus.enumModules && processStatus.moduleFileName && processStatus.moduleInformation;
    // Pointers that were found stay set after the library is released, so they may be called only
    // while available is true.
    if (!processStatus.available)
        FreeLibrary(library);
    return processStatus.available;
}

bool ResolveToolHelp() {
    if (toolHelp.resolved)
        return toolHelp.available;
    toolHelp.resolved = true;
    // kernel32 is already loaded in the process. GetModuleHandleW adds no reference, so there is
    // nothing to free on any path.
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel)
        return false;
    toolHelp.createSnapshot = Resolve<CreateSnapshotFunction>(kernel, "CreateToolhelp32Snapshot");
    toolHelp.firstModule = Resolve<ModuleWalkFunction>(kernel, "Module32FirstW");
    toolHelp.nextModule = Resolve<ModuleWalkFunction>(kernel, "Module32NextW");
    toolHelp.available = toolHelp.createSnapshot && toolHelp.firstModule && toolHelp.nextModule;
    return toolHelp.available;
}

bool IsNtFamily() {
    // Program-wide: the system does not change while the program runs.
    static bool known = false;
    static bool ntFamily = false;
    if (!known) {
        OSVERSIONINFOW version = {};
        version.dwOSVersionInfoSize = sizeof(version);
        // GetVersionExW refuses a structure whose size is not filled in. A failed call counts as
        // not NT and leads to the tool-help method.
        ntFamily = GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
        known = true;
    }
    return ntFamily;
}

} // namespace

// With base FFFF0000 and size 10000 the sum would wrap to 0, but address FFFF1234 gives the
// difference 1234, which is below 10000, so it is inside. The end is exclusive, and a size of 0
// contains nothing.
bool ModuleContains(DWORD baseAddress, DWORD imageSize, DWORD address) {
    // The difference, not base + size: a module that ends at the top of the address space must not
    // wrap around to contain nothing.
    return address >= baseAddress && address - baseAddress < imageSize;
}

void NormalizeModulePath(const wchar_t* path, const wchar_t* windowsFolder, wchar_t (&out)[kModulePathSize]) {
    if (path[0] != L'\0' && path[1] == L':') {
        CopyText(out, path);
        return;
    }
    const wchar_t* colon = wcslen(path) > 2 ? wcschr(path + 2, L':') : nullptr;
    if (colon) {
        // A device prefix such as "\??\" in front of the drive letter.
        CopyText(out, colon - 1);
        return;
    }
    for (const wchar_t* at = path; *at; at++) {
        if (CompareStringOrdinal(at, kSystemRootLength, kSystemRoot, kSystemRootLength, TRUE) == CSTR_EQUAL) {
            // The rest begins with its own backslash: "\SystemRoot\System32\a.dll" with the folder
            // "C:\Windows" becomes "C:\Windows\System32\a.dll". Text before the match is dropped.
            FormatText(out, L"%s%s", windowsFolder, at + kSystemRootLength);
            return;
        }
    }
    if (path[0] == L'\\' && windowsFolder[0] != L'\0') {
        // Only the first two characters of the folder are taken: "C:\Windows" and "\Tools\a.dll"
        // give "C:\Tools\a.dll". An empty folder has no drive to offer, so the path is then copied
        // unchanged.
        FormatText(out, L"%.2s%s", windowsFolder, path);
        return;
    }
    CopyText(out, path);
}

// The result points into path and lives only as long as it does. Without a separator it is the
// whole path; after a trailing one it is empty.
const wchar_t* ModuleFileName(const wchar_t* path) {
    const wchar_t* name = path;
    for (const wchar_t* at = path; *at; at++) {
        if (*at == L'\\' || *at == L'/')
            name = at + 1;
    }
    return name;
}

ModuleLookupMethod PrepareModuleLookup() {
    // The NT family does not fall back to tool help when psapi.dll or one of its functions is
    // missing; the answer is then None.
    if (IsNtFamily())
        return ResolveProcessStatus() ? ModuleLookupMethod::ProcessStatus : ModuleLookupMethod::None;
    return ResolveToolHelp() ? ModuleLookupMethod::ToolHelp : ModuleLookupMethod::None;
}

bool FindModuleWithProcessStatus(DWORD address, ModuleRecord& found) {
    if (!ResolveProcessStatus())
        return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, GetCurrentProcessId());
    if (!process)
        return false;
    // Program-wide scratch (16 KB) rather than on the stack of the fault being reported.
    static HMODULE modules[kMaxModules];
    DWORD needed = 0;
    bool hit = false;
    if (processStatus.enumModules(process, modules, sizeof(modules), &needed)) {
        // needed is the size in bytes for all modules, which can exceed what the array received.
        // Without the cap the loop would read past it; modules beyond the first 4096 are not
        // searched.
        DWORD count = needed / sizeof(HMODULE);
        if (count > static_cast<DWORD>(kMaxModules))
            count = kMaxModules;
        wchar_t windowsFolder[kFolderPathSize];
        GetWindowsFolder(windowsFolder);
        for (DWORD i = 0; i < count && !hit; i++) {
            wchar_t path[kModulePathSize] = {};
            // A module whose path cannot be read still takes part, because the address range
            // decides. If it matches, the record carries an empty path.
            if (!processStatus.moduleFileName(process, modules[i], path, kModulePathSize))
                path[0] = L'\0';
            path[kModulePathSize - 1] = L'\0';
            MODULEINFO information = {};
            if (!processStatus.moduleInformation(process, modules[i], &information, sizeof(information)))
                continue;
            DWORD base = AddressOf(information.lpBaseOfDll);
            if (!ModuleContains(base, information.SizeOfImage, address))
                continue;
            // found is written only on a hit, so after a false result its contents are whatever
            // the caller had there.
            NormalizeModulePath(path, windowsFolder, found.path);
            found.baseAddress = base;
            found.imageSize = information.SizeOfImage;
            hit = true;
        }
    }
    CloseHandle(process);
    return hit;
}

bool FindModuleWithToolHelp(DWORD address, ModuleRecord& found) {
    if (!ResolveToolHelp())
        return false;
    HANDLE snapshot = toolHelp.createSnapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    bool hit = false;
    MODULEENTRY32W entry = {};
    // Module32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = toolHelp.firstModule(snapshot, &entry); more && !hit;
         more = toolHelp.nextModule(snapshot, &entry)) {
        DWORD base = AddressOf(entry.modBaseAddr);
        if (ModuleContains(base, entry.modBaseSize, address)) {
            // The values are copied at once because the loop's step fetches one more entry into
            // the same structure before hit ends it.
            CopyText(found.path, entry.szExePath);
            found.baseAddress = base;
            found.imageSize = entry.modBaseSize;
            hit = true;
        }
        entry.dwSize = sizeof(entry);
    }
    CloseHandle(snapshot);
    return hit;
}
