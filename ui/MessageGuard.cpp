// GCC for 32-bit x86 has no __try/__except, so the guard builds the frame-based handler by hand:
// a registration record on the guard's own stack frame is linked at the head of the thread's
// chain (fs:[0]); its handler runs the crash report as the filter, unwinds the frames above it
// with RtlUnwind and jumps back into the guard, which unlinks the record.
#include "ui/MessageGuard.h"

#include "crash/CrashReport.h"
#include "ui/DialogBase.h"
#include "ui/WindowBase.h"

namespace {

constexpr UINT kTerminateExitCode = 1;

struct GuardFrame {
    EXCEPTION_REGISTRATION_RECORD registration; // first: the handler receives this address
    void* resume[5];                            // __builtin_setjmp's buffer
    HWND owner;
};

EXCEPTION_REGISTRATION_RECORD* ChainHead() {
    EXCEPTION_REGISTRATION_RECORD* head;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void SetChainHead(EXCEPTION_REGISTRATION_RECORD* head) {
    asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

EXCEPTION_DISPOSITION NTAPI GuardHandler(EXCEPTION_RECORD* record, void* establisher, CONTEXT* context,
                                         void*) {
    // Called again while an outer handler unwinds through this frame: nothing to clean up.
    if (record->ExceptionFlags & EXCEPTION_UNWIND)
        return ExceptionContinueSearch;
    auto* frame = static_cast<GuardFrame*>(establisher);
    EXCEPTION_POINTERS pointers = {record, context};
    if (ShowCrashReport(&pointers, frame->owner) != EXCEPTION_EXECUTE_HANDLER)
        return ExceptionContinueSearch;
    // Runs the unwind handlers of the records above this one and leaves this one at the head;
    // on x86 it returns here, and the jump then drops the dispatcher's frames.
    RtlUnwind(&frame->registration, nullptr, record, nullptr);
    __builtin_longjmp(frame->resume, 1);
}

using GuardedBody = LONG_PTR (*)(GuardFrame& frame, void* object, UINT message, WPARAM wParam, LPARAM lParam);

// The body (one for windows, one for dialogs) is called through a pointer and never inlined, so
// that the guard's frame holds no state of the handler's across the jump back. A C++ exception
// passing through still unlinks.
template <typename Object>
__attribute__((noinline)) LONG_PTR CallObject(GuardFrame& frame, void* object, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    try {
        return static_cast<Object*>(object)->HandleMessage(message, wParam, lParam);
    } catch (...) {
        SetChainHead(frame.registration.Next);
        throw;
    }
}

__attribute__((noinline)) LONG_PTR RunGuarded(GuardedBody body, void* object, HWND owner, UINT message,
                                              WPARAM wParam, LPARAM lParam) {
    GuardFrame frame;
    frame.registration.Handler = GuardHandler;
    frame.owner = owner;
    if (__builtin_setjmp(frame.resume) == 0) {
        frame.registration.Next = ChainHead();
        SetChainHead(&frame.registration);
        LONG_PTR result = body(frame, object, message, wParam, lParam);
        SetChainHead(frame.registration.Next);
        return result;
    }
    // Back from the handler, with this record at the head of the chain again.
    SetChainHead(frame.registration.Next);
    if (GetCrashReportChoice() == kCrashTerminate)
        ExitProcess(kTerminateExitCode);
    return 0;
}

} // namespace

LRESULT GuardedHandleMessage(WindowBase& object, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunGuarded(CallObject<WindowBase>, &object, window, message, wParam, lParam);
}

INT_PTR GuardedHandleMessage(DialogBase& object, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunGuarded(CallObject<DialogBase>, &object, dialog, message, wParam, lParam);
}

void* GetExceptionChainHead() {
    return ChainHead();
}
