#include "tests/support/ModalAnswer.h"

namespace {

ModalAnswer* current = nullptr;
constexpr UINT kAnswerDelayMs = 30;

// Dialogs waiting for their answer: the answer runs from a timer inside the dialog's own modal
// loop, once the dialog has finished setting itself up.
std::vector<HWND> waiting;

void CALLBACK AnswerLater(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    std::vector<HWND> dialogs;
    dialogs.swap(waiting);
    for (HWND dialog : dialogs) {
        if (!IsWindow(dialog) || !current)
            continue;
        if (current->answer)
            current->answer(dialog);
        else
            PressButton(dialog, IDOK);
    }
}

} // namespace

ModalAnswer::ModalAnswer(Answer answerFunction) : answer(std::move(answerFunction)) {
    previous_ = current;
    current = this;
    hook_ = SetWindowsHookExW(WH_CBT, &ModalAnswer::Hook, nullptr, GetCurrentThreadId());
}

ModalAnswer::~ModalAnswer() {
    UnhookWindowsHookEx(hook_);
    current = previous_;
}

LRESULT CALLBACK ModalAnswer::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && current) {
        HWND dialog = reinterpret_cast<HWND>(wParam);
        wchar_t text[1024] = {};
        GetClassNameW(dialog, text, 1024);
        // A dialog that becomes active again (after a box of its own) is answered only once.
        bool seen = GetPropW(dialog, L"cq.answered") != nullptr;
        if (std::wstring(text) == L"#32770" && !seen) {
            SetPropW(dialog, L"cq.answered", reinterpret_cast<HANDLE>(1));
            GetWindowTextW(dialog, text, 1024);
            current->captions.push_back(text);
            text[0] = L'\0';
            GetDlgItemTextW(dialog, 0xFFFF, text, 1024); // a message box's static text
            current->texts.push_back(text);
            waiting.push_back(dialog);
            SetTimer(nullptr, 0, kAnswerDelayMs, AnswerLater);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
