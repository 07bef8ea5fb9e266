/*
 * Keeps one waiting step in a shared pointer, which WhenReady fills and Tick polls from a thread
 * timer until the condition holds or time runs out. A second WhenReady replaces a step still
 * waiting.
 */
#include "tests/ui/WhenShown.h"

#include <memory>

namespace {

struct PendingStep {
    std::function<bool()> ready;
    std::function<void(bool)> step;
    DWORD start;
    DWORD timeoutMs;
};

// One step at a time per thread: a test waits on one dialog at once.
std::unique_ptr<PendingStep> pending;

void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!pending) {
        KillTimer(nullptr, timer);
        return;
    }
    bool ready = pending->ready();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (!ready && GetTickCount() - pending->start < pending->timeoutMs)
        return;
    KillTimer(nullptr, timer);
    // Moved out before it runs, so the step can itself call WhenReady for the next dialog.
    std::unique_ptr<PendingStep> running = std::move(pending);
    running->step(ready);
}

} // namespace

void WhenReady(std::function<bool()> ready, std::function<void(bool)> step, DWORD timeoutMs) {
    pending.reset(new PendingStep{std::move(ready), std::move(step), GetTickCount(), timeoutMs});
    SetTimer(nullptr, 0, 10, Tick);
}

void WhenShown(HWND dialog, std::function<void(bool)> step, DWORD timeoutMs) {
    WhenReady([dialog] { return IsWindowVisible(dialog) != FALSE; }, std::move(step), timeoutMs);
}
