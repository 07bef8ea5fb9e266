/*
 * Turns an exception record and its CPU context into the text of a crash report. BuildCrashReport
 * dumps memory at the stack pointer and at the instruction pointer, asks the module lookup which
 * module holds the exception address, and hands the pieces to FormatCrashReport, which only
 * formats. A dump or a module that cannot be had leaves an empty string or "{Unknown}" in its
 * place, so the registers are still reported. The module found is kept in file-level state that
 * each report overwrites.
 */
#include "crash/CrashReport.h"

#include "common/BoundedText.h"
#include "crash/HexDump.h"
#include "crash/ModuleLookup.h"

namespace {

constexpr wchar_t kUnknownModule[] = L"{Unknown}";

// Program-wide: the module found for the last report.
ModuleRecord foundModule;
bool moduleFound = false;

// An unreadable address leaves the dump empty instead of faulting again.
void DumpMemory(DWORD address, int group, wchar_t (&text)[kHexDumpSize]) {
    text[0] = L'\0';
    unsigned char bytes[kDumpBytes];
    SIZE_T read = 0;
    // A dump is all 128 bytes or nothing: a range that runs into an unreadable page is not shown
    // in part.
    if (ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(static_cast<UINT_PTR>(address)),
                          bytes, sizeof(bytes), &read) &&
        read == sizeof(bytes))
        FormatHexDump(bytes, group, text);
}

} // namespace

void FormatCrashReport(const EXCEPTION_RECORD& record, const CONTEXT& context, const wchar_t* moduleName,
                       const wchar_t* stackDump, const wchar_t* codeDump,
                       wchar_t (&report)[kCrashReportSize]) {
    FormatText(report,
               L"Exception %8.8X at address %8.8X in module %s\r\n"
               L"Registers: \r\n"
               L"EAX=%8.8X EBX=%8.8X ECX=%8.8X EDX=%8.8X\r\n"
               L"ESI=%8.8X EDI=%8.8X EBP=%8.8X ESP=%8.8X\r\n"
               L"EIP=%8.8X\r\n"
               L"Stack Data: %s\r\n"
               L"Code Data: %s\r\n",
               static_cast<unsigned>(record.ExceptionCode),
               static_cast<unsigned>(AddressOf(record.ExceptionAddress)), moduleName,
               static_cast<unsigned>(context.Eax), static_cast<unsigned>(context.Ebx),
               static_cast<unsigned>(context.Ecx), static_cast<unsigned>(context.Edx),
               static_cast<unsigned>(context.Esi), static_cast<unsigned>(context.Edi),
               static_cast<unsigned>(context.Ebp), static_cast<unsigned>(context.Esp),
               static_cast<unsigned>(context.Eip), stackDump, codeDump);
}

void BuildCrashReport(const EXCEPTION_RECORD& record, const CONTEXT& context,
                      wchar_t (&report)[kCrashReportSize]) {
    wchar_t stackDump[kHexDumpSize];
    wchar_t codeDump[kHexDumpSize];
    // Stack bytes are set apart in fours, the size of a 32-bit register; code bytes are not
    // grouped.
    DumpMemory(context.Esp, 4, stackDump);
    DumpMemory(context.Eip, 0, codeDump);

    const wchar_t* moduleName = kUnknownModule;
    DWORD address = AddressOf(record.ExceptionAddress);
    // The flag outlives a report. Without this reset, a run through the None case would print the
    // module of the report before.
    moduleFound = false;
    switch (PrepareModuleLookup()) {
    case ModuleLookupMethod::ProcessStatus:
        moduleFound = FindModuleWithProcessStatus(address, foundModule);
        break;
    case ModuleLookupMethod::ToolHelp:
        moduleFound = FindModuleWithToolHelp(address, foundModule);
        break;
    case ModuleLookupMethod::None:
        break;
    }
    // The name points into foundModule.path, so it must be formatted before another lookup
    // overwrites that record.
    if (moduleFound)
        moduleName = ModuleFileName(foundModule.path);
    FormatCrashReport(record, context, moduleName, stackDump, codeDump, report);
}
