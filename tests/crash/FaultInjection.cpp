/*
 * Supplies machine code that writes through a null pointer while registers, stack bytes and x87
 * values are exactly known, which compiled C++ could not promise. The stack grows down and numbers
 * are stored low byte first, so after the two pushes memory from ESP reads 00 01 02 to 07.
 */
#include "tests/crash/FaultInjection.h"

#include <cwchar>

// C names of this target carry a leading underscore.
asm(".text\n"
    ".globl _cq_FaultAtKnownSite\n"
    "_cq_FaultAtKnownSite:\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    movl $0x11223344, %ebx\n"
    "    movl $0x55667788, %esi\n"
    "    pushl $0x07060504\n"
    "    pushl $0x03020100\n"
    "    xorl %eax, %eax\n"
    ".globl _cq_fault_site\n"
    "_cq_fault_site:\n"
    "    movl %eax, (%eax)\n"
    "    addl $8, %esp\n"
    "    popl %esi\n"
    "    popl %ebx\n"
    "    ret\n"
    ".globl _cq_FaultWithFpuValues\n"
    "_cq_FaultWithFpuValues:\n"
    "    fld1\n"
    "    fld1\n"
    "    fld1\n"
    "    xorl %eax, %eax\n"
    "    movl %eax, (%eax)\n"
    "    fstp %st(0)\n"
    "    fstp %st(0)\n"
    "    fstp %st(0)\n"
    "    ret\n"
    ".globl _cq_SumOfEightOnes\n"
    "_cq_SumOfEightOnes:\n"
    "    fld1\n    fld1\n    fld1\n    fld1\n    fld1\n    fld1\n    fld1\n    fld1\n"
    "    faddp\n    faddp\n    faddp\n    faddp\n    faddp\n    faddp\n    faddp\n"
    "    ret\n");

std::wstring TestProgramName() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const wchar_t* name = wcsrchr(path, L'\\');
    // The name points into the local buffer and is copied into the result before that buffer goes
    // away.
    return name ? name + 1 : path;
}
