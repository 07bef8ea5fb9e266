/*
 * Runs a modal box in which static texts behave as links. ShowAboutDialog keeps the object on its
 * stack and fills both text buffers before the dialog starts, because WM_INITDIALOG copies them
 * into the controls. After that IsLink decides for painting, hovering and clicking alike what
 * counts as a link, and LinkAt applies it to mouse positions.
 */
#include "ui/AboutDialog.h"

#include <windowsx.h>

#include "export/WebSite.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "ui/ShellHelpers.h"

namespace {

// COLORREF holds red in its low byte and blue in its third, so the C0 here is blue.
constexpr COLORREF kLinkColor = 0xC00000; // dark blue: red 0, green 0, blue 192
constexpr int kLinkFontHeight = 10;

} // namespace

AboutDialog::AboutDialog() : DialogBase(IDD_ABOUT) {}

AboutDialog::~AboutDialog() {
    // Deleted once the dialog and its controls are gone, never while a control still draws with it.
    if (linkFont)
        DeleteObject(linkFont);
}

bool AboutDialog::TranslatorIsLink() const {
    // A hidden translator line is no link, even when the language file gives a page.
    return GetTranslatorName()[0] != L'\0' && GetTranslatorUrl()[0] != L'\0';
}

bool AboutDialog::IsLink(int controlId) const {
    return controlId == IDC_ABOUT_LINK || (controlId == IDC_ABOUT_TRANSLATOR && TranslatorIsLink());
}

int AboutDialog::LinkAt(POINT point) const {
    // Takes client coordinates, as the mouse messages give them. Between controls it returns the
    // dialog itself, and it finds hidden children too, so the IsLink check below has to turn both
    // away.
    HWND child = ChildWindowFromPoint(dialog, point);
    if (!child)
        return 0;
    int id = GetDlgCtrlID(child);
    return IsLink(id) ? id : 0;
}

INT_PTR AboutDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (GetTranslatorName()[0] == L'\0') {
            ShowWindow(GetDlgItem(dialog, IDC_ABOUT_TRANSLATION_LABEL), SW_HIDE);
            ShowWindow(GetDlgItem(dialog, IDC_ABOUT_TRANSLATOR), SW_HIDE);
        } else {
            SetDlgItemTextW(dialog, IDC_ABOUT_TRANSLATOR, GetTranslatorName());
        }
        SetWindowTextW(dialog, kProgramName);
        SetDlgItemTextW(dialog, IDC_ABOUT_TEXT, aboutText);
        SetDlgItemTextW(dialog, IDC_ABOUT_LINK, linkText);
        // WM_SETFONT passes no ownership: both links share this font, and the object must keep it
        // while they exist.
        linkFont = MakeBoldFont(L"MS Sans Serif", kLinkFontHeight, true);
        SendDlgItemMessageW(dialog, IDC_ABOUT_LINK, WM_SETFONT, reinterpret_cast<WPARAM>(linkFont), FALSE);
        if (TranslatorIsLink())
            SendDlgItemMessageW(dialog, IDC_ABOUT_TRANSLATOR, WM_SETFONT, reinterpret_cast<WPARAM>(linkFont),
                                FALSE);
        CenterWindow(dialog);
        return 0;
    case WM_COMMAND:
        // Escape and the close box (IDCANCEL) close it as OK does.
        if (HIWORD(wParam) == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        return 0;
    case WM_CTLCOLORSTATIC: {
        if (IsLink(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)))) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            // The text is drawn without a background of its own over the returned brush, a system
            // brush that must not be deleted.
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, kLinkColor);
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (LinkAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
            // Windows sends WM_SETCURSOR ahead of a mouse move, which puts the default cursor
            // back, so the hand is set anew on every move and leaving a link needs no code.
            SetCursor(LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_HAND_CURSOR)));
            return TRUE;
        }
        return 0;
    case WM_LBUTTONUP: {
        int link = LinkAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Failures are ignored: the dialog stays as it is.
        if (link == IDC_ABOUT_LINK)
            ShellOpen(dialog, linkText);
        else if (link == IDC_ABOUT_TRANSLATOR)
            ShellOpen(dialog, GetTranslatorUrl());
        return link ? TRUE : 0;
    }
    }
    return 0;
}

void ShowAboutDialog(HWND owner) {
    AboutDialog about;
    GetScrambledText(kAboutText, about.aboutText);
    GetScrambledText(kAboutLink, about.linkText);
    ShowDialog(IDD_ABOUT, &about, owner);
}
