// The report shown when a window's or dialog's message handler faults: the exception code and
// address, the module holding the address, the registers and the bytes at the stack pointer and
// at the faulting instruction. The user copies it, continues, or ends the program. The message
// guard of the shared procedures calls ShowCrashReport from its exception filter and then reads
// the choice.
#pragma once

#include <windows.h>

constexpr INT_PTR kCrashContinue = IDOK;      // "继续"
constexpr INT_PTR kCrashTerminate = IDCANCEL; // "终止应用程序", Escape, the close box
constexpr int kCrashReportSize = 2048;        // characters, terminator included

// Keeps the exception's record and context and shows the report modally over owner; returns
// EXCEPTION_EXECUTE_HANDLER. While a report is open (a fault inside its modal loop) it returns at
// once and the choice of the earlier report stays.
LONG ShowCrashReport(const EXCEPTION_POINTERS* exception, HWND owner);
// The dialog result of the last report; 0 before any.
INT_PTR GetCrashReportChoice();
// True while a report is shown.
bool IsCrashReportOpen();

// The report of an exception: the module that holds its address, the registers of the context,
// and the 128 bytes at its stack pointer and at its instruction pointer read from this process.
void BuildCrashReport(const EXCEPTION_RECORD& record, const CONTEXT& context,
                      wchar_t (&report)[kCrashReportSize]);
// The report text from its parts; the dumps may be empty.
void FormatCrashReport(const EXCEPTION_RECORD& record, const CONTEXT& context, const wchar_t* moduleName,
                       const wchar_t* stackDump, const wchar_t* codeDump,
                       wchar_t (&report)[kCrashReportSize]);
