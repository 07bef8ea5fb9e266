// The crash report without a window: the hex dumps, the path normalization, the containment test,
// the module lookups of both methods and the report text.
#include "crash/CrashReport.h"
#include "crash/HexDump.h"
#include "crash/ModuleLookup.h"
#include "tests/crash/FaultInjection.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "common/BoundedText.h"

namespace {

// The full path of this program, which both lookups must report for an address in its own code.
std::wstring ProgramPath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

} // namespace

TEST(HexDump, GroupsOfFourAndNone) {
    // Each byte holds its own index, so a skipped or repeated byte shows in the dump.
    unsigned char bytes[kDumpBytes];
    for (int i = 0; i < kDumpBytes; i++)
        bytes[i] = static_cast<unsigned char>(i);
    // Group size 0 leaves out the additional spaces. Otherwise two go before every group, the
    // first included: size 16 makes 128 / 16 = 8 groups and 16 more characters, 399 in all.
    struct {
        int group;
        const wchar_t* start;
        const wchar_t* end;
        size_t length;
    } cases[] = {
        // 128 pairs, 127 single spaces, two more before each of the 32 groups.
        {4, L"  00 01 02 03   04 05 06 07   08", L"7B   7C 7D 7E 7F", 256 + 127 + 64},
        {0, L"00 01 02 03 04 05 06 07 08", L"7B 7C 7D 7E 7F", 256 + 127},
        {1, L"  00   01   02", L"7E   7F", 256 + 127 + 256},
        {16, L"  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   10", L"7F", 256 + 127 + 16},
    };
    for (auto& c : cases) {
        wchar_t text[kHexDumpSize];
        FormatHexDump(bytes, c.group, text);
        std::wstring dump = text;
        // A search with rfind from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(dump.rfind(c.start, 0), 0u) << c.group << ": " << WideToUtf8(dump);
        EXPECT_EQ(dump.size(), c.length) << c.group;
        // The dump must end with the last byte's digits, without a trailing space.
        EXPECT_EQ(dump.substr(dump.size() - wcslen(c.end)), c.end) << c.group;
    }
    // Both values lie above 0x7F, which the bytes so far did not reach, so a sign-extended byte
    // would show up as additional digits.
    bytes[0] = 0xAB;
    bytes[1] = 0xFF;
    wchar_t text[kHexDumpSize];
    FormatHexDump(bytes, 0, text);
    EXPECT_EQ(std::wstring(text).rfind(L"AB FF 02", 0), 0u); // upper-case digits
}

TEST(ModuleLookup, PathNormalization) {
    // The Windows folder is passed in, so the results do not depend on where this system is
    // installed.
    const wchar_t* windows = L"C:\\windows";
    // A colon from the third character on drops everything before the drive letter: in "ab:c" it
    // has index 2, so the text starts at index 1. The system root is found in upper or lower case,
    // even behind a device prefix, and gives way to the Windows folder. Another path from the root
    // gets that folder's drive, and a relative one stays as it is.
    struct {
        const wchar_t* path;
        const wchar_t* normalized;
    } cases[] = {
        {L"C:\\windows\\system32\\ntdll.dll", L"C:\\windows\\system32\\ntdll.dll"},
        {L"\\??\\C:\\Program Files\\x.exe", L"C:\\Program Files\\x.exe"},
        {L"\\\\?\\D:\\tools\\y.dll", L"D:\\tools\\y.dll"},
        {L"ab:c", L"b:c"}, // the colon from the third character on
        {L"\\SystemRoot\\System32\\ntdll.dll", L"C:\\windows\\System32\\ntdll.dll"},
        {L"\\systemroot\\x.dll", L"C:\\windows\\x.dll"},
        {L"\\Device\\HarddiskVolume1\\SYSTEMROOT\\x.dll", L"C:\\windows\\x.dll"},
        {L"\\Windows\\System32\\user32.dll", L"C:\\Windows\\System32\\user32.dll"},
        {L"relative\\x.dll", L"relative\\x.dll"},
        {L"x", L"x"},
        {L"", L""},
    };
    for (auto& c : cases) {
        wchar_t out[kModulePathSize];
        NormalizeModulePath(c.path, windows, out);
        EXPECT_STREQ(out, c.normalized) << WideToUtf8(c.path);
    }
    // A path from the root that only fits without the drive is cut, never overrun.
    std::wstring longPath = L"\\" + std::wstring(258, L'a');
    wchar_t out[kModulePathSize];
    NormalizeModulePath(longPath.c_str(), windows, out);
    // The path has 259 characters and would have 261 with the drive; the last place of the buffer
    // is kept for the terminator.
    EXPECT_EQ(std::wstring(out), (L"C:" + longPath).substr(0, kModulePathSize - 1));
}

TEST(ModuleLookup, ContainmentAtBothEnds) {
    // The base belongs to the module and the end does not: 0x400000 + 0x1000 = 0x401000 is
    // outside. A size of 0 contains nothing. For a module at the top of the address space the sum
    // 0xFFFF0000 + 0x10000 wraps to 0 in 32 bits, so a plain comparison with the end would reject
    // its last address.
    struct {
        DWORD base, size, address;
        bool contained;
    } cases[] = {
        {0x400000, 0x1000, 0x3FFFFF, false}, {0x400000, 0x1000, 0x400000, true},
        {0x400000, 0x1000, 0x400FFF, true},  {0x400000, 0x1000, 0x401000, false},
        {0x400000, 0, 0x400000, false},      {0xFFFF0000, 0x10000, 0xFFFFFFFF, true},
        {0xFFFF0000, 0x10000, 0x0, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(ModuleContains(c.base, c.size, c.address), c.contained) << std::hex << c.address;
}

// Either kind of slash ends the folder part, whichever comes last. Without one the whole text is
// the name, and after a closing slash the name is empty.
TEST(ModuleLookup, FileNameAfterTheLastSlash) {
    EXPECT_STREQ(ModuleFileName(L"C:\\a\\b.exe"), L"b.exe");
    EXPECT_STREQ(ModuleFileName(L"Z:/x/y.dll"), L"y.dll");
    EXPECT_STREQ(ModuleFileName(L"C:\\a/b\\c.dll"), L"c.dll");
    EXPECT_STREQ(ModuleFileName(L"a.exe"), L"a.exe");
    EXPECT_STREQ(ModuleFileName(L"C:\\a\\"), L"");
}

TEST(ModuleLookup, BothMethodsFindTheModuleThatHoldsAnAddress) {
    EXPECT_EQ(PrepareModuleLookup(), ModuleLookupMethod::ProcessStatus); // an NT-family system
    // A module handle is the address the module is loaded at, so it can be compared with the base
    // address found.
    DWORD program = AddressOf(GetModuleHandleW(nullptr));
    DWORD kernel = AddressOf(GetModuleHandleW(L"kernel32.dll"));
    // An address in the middle of the module, so that comparing bases alone would not find it.
    DWORD inKernel =
        AddressOf(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "Sleep")));
    // Both lookups have the same signature and must give the same answers for the same addresses.
    for (auto find : {FindModuleWithProcessStatus, FindModuleWithToolHelp}) {
        ModuleRecord found = {};
        ASSERT_TRUE(find(FaultSiteAddress(), found));
        EXPECT_EQ(found.baseAddress, program);
        EXPECT_TRUE(ModuleContains(found.baseAddress, found.imageSize, FaultSiteAddress()));
        // The case of the letters is ignored, since the two paths come from different system calls
        // and may differ in it.
        EXPECT_EQ(CompareStringOrdinal(found.path, -1, ProgramPath().c_str(), -1, TRUE), CSTR_EQUAL)
            << WideToUtf8(found.path);

        ModuleRecord system = {};
        ASSERT_TRUE(find(inKernel, system));
        EXPECT_EQ(system.baseAddress, kernel);
        // Only the file name is compared, because the system folder differs between systems.
        EXPECT_EQ(CompareStringOrdinal(ModuleFileName(system.path), -1, L"kernel32.dll", -1, TRUE),
                  CSTR_EQUAL);

        ModuleRecord none = {};
        // The lowest addresses are never part of a module, so the lookup has to fail.
        EXPECT_FALSE(find(0x10, none));
    }
}

namespace {

// A record made by hand, so that the report can be tested without a real fault; the fields not set
// here stay zero.
EXCEPTION_RECORD RecordAt(DWORD code, DWORD address) {
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = code;
    record.ExceptionAddress = reinterpret_cast<void*>(static_cast<UINT_PTR>(address));
    return record;
}

// Every register gets a value of its own, so that two exchanged in the report would be noticed.
CONTEXT ContextOf(DWORD esp, DWORD eip) {
    CONTEXT context = {};
    context.Eax = 0xA;
    context.Ebx = 0xB;
    context.Ecx = 0xC;
    context.Edx = 0xD;
    context.Esi = 0x51;
    context.Edi = 0xD1;
    context.Ebp = 0xBEEF;
    context.Esp = esp;
    context.Eip = eip;
    return context;
}

} // namespace

TEST(CrashReportText, FormatOfTheReport) {
    EXCEPTION_RECORD record = RecordAt(0xC0000005, 0x401234);
    CONTEXT context = ContextOf(0x22FE00, 0x401234);
    wchar_t report[kCrashReportSize];
    // The dumps are passed as finished text, which keeps this test independent of readable memory.
    FormatCrashReport(record, context, L"Chronoquaint.exe", L"  00 01", L"89 00", report);
    // Numbers are padded to eight upper-case digits. The three spaces after "Stack Data:" are the
    // label's one and the two that open a grouped dump.
    EXPECT_STREQ(report, L"Exception C0000005 at address 00401234 in module Chronoquaint.exe\r\n"
                         L"Registers: \r\n"
                         L"EAX=0000000A EBX=0000000B ECX=0000000C EDX=0000000D\r\n"
                         L"ESI=00000051 EDI=000000D1 EBP=0000BEEF ESP=0022FE00\r\n"
                         L"EIP=00401234\r\n"
                         L"Stack Data:   00 01\r\n"
                         L"Code Data: 89 00\r\n");
}

TEST(CrashReportText, DumpsAndModuleFromThisProcess) {
    // Stands in for the stack: the context's ESP points here, so the dump must begin with 00 01 02
    // 03.
    unsigned char stack[kDumpBytes];
    for (int i = 0; i < kDumpBytes; i++)
        stack[i] = static_cast<unsigned char>(i);
    std::wstring program = ProgramPath();
    // Without a slash find_last_of gives npos, and npos + 1 is 0, which takes the whole path.
    std::wstring name = program.substr(program.find_last_of(L"\\/") + 1);
    struct {
        DWORD address, esp, eip;
        const wchar_t* module;
        const wchar_t* stackStart; // empty: no stack dump
        const wchar_t* codeStart;
    } cases[] = {
        {FaultSiteAddress(), AddressOf(stack), FaultSiteAddress(), name.c_str(), L"  00 01 02 03   04",
         L"89 00"},
        // Unreadable memory leaves a dump empty; an address in no module is "{Unknown}".
        {0x10, 0x10, 0x20, L"{Unknown}", L"", L""},
    };
    for (auto& c : cases) {
        wchar_t report[kCrashReportSize];
        BuildCrashReport(RecordAt(0xC0000005, c.address), ContextOf(c.esp, c.eip), report);
        std::wstring text = report;
        EXPECT_NE(text.find(std::wstring(L" in module ") + c.module + L"\r\n"), std::wstring::npos)
            << WideToUtf8(text);
        EXPECT_NE(text.find(std::wstring(L"\r\nStack Data: ") + c.stackStart), std::wstring::npos)
            << WideToUtf8(text);
        EXPECT_NE(text.find(std::wstring(L"\r\nCode Data: ") + c.codeStart), std::wstring::npos)
            << WideToUtf8(text);
        // An empty expected start matches any dump in the checks above, so this one makes sure
        // that both dumps are really empty.
        if (!*c.stackStart) {
            EXPECT_NE(text.find(L"\r\nStack Data: \r\nCode Data: \r\n"), std::wstring::npos);
        }
    }
}
