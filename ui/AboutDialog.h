// The About dialog: the program icon, the About text, the maker's link and, when the language
// file names one, the translator (a link too when it gives the translator's page). The links are
// dark blue in an underlined bold font, show the hand cursor and open with the shell.
#pragma once

#include <windows.h>

#include "ui/DialogBase.h"
#include "ui/ScrambledTexts.h"

class AboutDialog : public DialogBase {
  public:
    AboutDialog();
    ~AboutDialog() override;

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    wchar_t aboutText[kScrambledTextSize] = {};
    wchar_t linkText[kScrambledTextSize] = {};
    HFONT linkFont = nullptr;

  private:
    // The control id of the link under a point of the client area; 0 when there is none.
    int LinkAt(POINT point) const;
    // The web-site line always; the translator's line when it shows a name and the language file
    // gives a page.
    bool IsLink(int controlId) const;
    bool TranslatorIsLink() const;
};

// Shows the dialog over owner with the About text and link unscrambled.
void ShowAboutDialog(HWND owner);
