/*
 * Replaces a dialog's caption and control texts with the translation's, looked up by control id; a
 * text without an entry stays as built.
 */
#include "lang/LanguageFile.h"

#include "lang/LanguageState.h"

namespace {

BOOL CALLBACK TranslateControl(HWND control, LPARAM) {
    wchar_t text[kLanguageValueSize];
    if (ReadLanguageNumber(GetDlgCtrlID(control), text, kLanguageValueSize))
        SetWindowTextW(control, text);
    return TRUE;
}

} // namespace

void TranslateDialog(HWND dialog, int dialogNumber) {
    if (!dialog || !UsingLanguageFile())
        return;
    // Comes before the reads: the caption and TranslateControl both use this shared section.
    SetLanguageSection(L"dialog_", dialogNumber);
    wchar_t caption[kLanguageValueSize];
    if (ReadLanguageValue(L"caption", caption, kLanguageValueSize))
        SetWindowTextW(dialog, caption);
    EnumChildWindows(dialog, TranslateControl, 0);
}
