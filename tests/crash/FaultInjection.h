// A fault whose every detail a test knows: FaultAtKnownSite sets EAX to 0, EBX to 0x11223344 and
// ESI to 0x55667788, pushes the bytes 00 01 02 ... 07, and writes through EAX at kFaultSite, an
// instruction whose bytes are 89 00. The registers it changes are restored by the guard's jump
// back, which saves every call-saved register.
#pragma once

#include <windows.h>

#include <string>

extern "C" void cq_FaultAtKnownSite();
// Faults the same way with three values pushed on the x87 register stack, as a fault in the
// middle of a floating-point expression leaves them.
extern "C" void cq_FaultWithFpuValues();
// 1 + 1 + ... + 1 over all eight x87 registers: 8.0 only when the register stack is empty.
extern "C" double cq_SumOfEightOnes();
extern "C" const unsigned char cq_fault_site[];

inline DWORD FaultSiteAddress() {
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(cq_fault_site));
}

// The file name of this test program: the module a report names for a fault at the known site.
std::wstring TestProgramName();
