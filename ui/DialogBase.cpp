/*
 * Ties window handles to C++ objects so that one dialog procedure can serve different dialogs.
 * ShowDialog passes the object through DialogBoxParamW, SharedDialogProc registers it with its
 * window on WM_INITDIALOG, and later messages find it by handle and go to its HandleMessage.
 */
#include "ui/DialogBase.h"

#include "lang/LanguageFile.h"
#include "ui/HandleRegistry.h"
#include "ui/MessageGuard.h"
#include "ui/ShellHelpers.h"

// Program-wide: the dialog procedure learns which template it runs only from here, since
// WM_INITDIALOG carries the object and not the template.
static WORD currentDialogTemplate = 0;

DialogBase::~DialogBase() {
    // Otherwise a later window given the same handle value could be matched to a dead object.
    RemoveHandleObject(DialogRegistry(), this);
}

INT_PTR DialogBase::HandleMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

void DialogBase::ExchangeData(bool) {}

bool DialogBase::RunModal(HWND parent) {
    return ShowDialog(templateId, this, parent) == IDOK;
}

INT_PTR StandardDialog::OnCommand(int notifyCode, int commandId, HWND) {
    if (notifyCode == 0) {
        if (commandId == IDOK) {
            ExchangeData(false);
            EndDialog(dialog, IDOK);
        } else if (commandId == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        }
    }
    // Runs after OK and Cancel too: EndDialog only marks the dialog as ending, so the controls
    // still exist until the procedure returns.
    if (notifyCode == 0 || notifyCode == EN_CHANGE)
        OnUpdate();
    return 0;
}

INT_PTR StandardDialog::OnInitDialog() {
    // Filling an edit can send EN_CHANGE, so OnUpdate may already run while later controls are not
    // yet filled.
    ExchangeData(true);
    OnUpdate();
    CenterWindow(dialog);
    return 0;
}

INT_PTR StandardDialog::OnNotify(int, NMHDR*) {
    return 0;
}

void StandardDialog::OnUpdate() {}

INT_PTR StandardDialog::DispatchStandard(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NOTIFY:
        return OnNotify(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam));
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_COMMAND:
        return OnCommand(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    }
    return 0;
}

INT_PTR ShowDialog(WORD templateId, DialogBase* object, HWND parent) {
    // Must precede the call below, which handles WM_INITDIALOG before it returns.
    currentDialogTemplate = templateId;
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), parent,
                           SharedDialogProc, reinterpret_cast<LPARAM>(object));
}

WORD GetCurrentDialogTemplate() {
    return currentDialogTemplate;
}

INT_PTR CALLBACK SharedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        TranslateDialog(dialog, currentDialogTemplate);
        auto* object = reinterpret_cast<DialogBase*>(lParam);
        if (object) {
            object->dialog = dialog;
            AddHandlePair(DialogRegistry(), object, dialog);
        }
    }
    // WM_SETFONT, for one, can arrive before WM_INITDIALOG; no object is registered yet, and the
    // default handling applies.
    auto* object = static_cast<DialogBase*>(FindHandleObject(DialogRegistry(), dialog));
    if (!object)
        return 0;
    INT_PTR result = GuardedHandleMessage(*object, dialog, message, wParam, lParam);
    // Comes after the handler so that it works on the texts and positions set there.
    if (message == WM_INITDIALOG)
        ApplyRtlLayout(dialog, kRtlMirrorChildren | kRtlMarkChildren);
    return result;
}
