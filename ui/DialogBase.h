// Base classes of the program's modal dialogs. A dialog object, usually a local of the command that
// shows it, runs its template through ShowDialog; from WM_INITDIALOG on every message goes to its
// HandleMessage. StandardDialog turns commands, notifications and the set-up into virtual calls:
// a derived dialog overrides what it needs and ends its HandleMessage with DispatchStandard.
#pragma once

#include <windows.h>

class DialogBase {
  public:
    explicit DialogBase(WORD templateId) : templateId(templateId) {}
    virtual ~DialogBase();
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;

    // The dialog-procedure result (a message that needs another result sets DWLP_MSGRESULT).
    virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // toControls: object values into the controls; otherwise the controls into the object.
    virtual void ExchangeData(bool toControls);
    // True when the dialog ended with IDOK.
    virtual bool RunModal(HWND parent);

    WORD templateId;
    HWND dialog = nullptr; // set on WM_INITDIALOG
};

class StandardDialog : public DialogBase {
  public:
    using DialogBase::DialogBase;

    virtual INT_PTR OnCommand(int notifyCode, int commandId, HWND control);
    virtual INT_PTR OnInitDialog();
    virtual INT_PTR OnNotify(int controlId, NMHDR* header);
    // Enables or disables controls after any click or edit change.
    virtual void OnUpdate();

  protected:
    INT_PTR DispatchStandard(UINT message, WPARAM wParam, LPARAM lParam);
};

// Runs the template as a modal dialog bound to object; returns the dialog result. The template id
// becomes the current dialog template, by which the dialog is translated.
INT_PTR ShowDialog(WORD templateId, DialogBase* object, HWND parent);
// The template of the last ShowDialog.
WORD GetCurrentDialogTemplate();

INT_PTR CALLBACK SharedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
