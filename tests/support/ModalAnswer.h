// Answers the modal dialogs and message boxes that this thread opens, so a window test never
// waits on one: each dialog (class "#32770") that becomes active is handed to the answer a moment
// later, from inside its own modal loop; the default answer presses OK. The caption and static
// text of each are kept.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/WindowReading.h"

class ModalAnswer {
  public:
    using Answer = std::function<void(HWND dialog)>;
    // answer: what to do with each dialog as it becomes active (null: post IDOK).
    explicit ModalAnswer(Answer answer = nullptr);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    std::vector<std::wstring> captions;
    std::vector<std::wstring> texts; // a message box's text; empty for other dialogs
    Answer answer;

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    HHOOK hook_ = nullptr;
    ModalAnswer* previous_ = nullptr;
};
