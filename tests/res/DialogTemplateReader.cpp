/*
 * Walks the bytes of a dialog resource from front to back with one Cursor and copies the fields
 * into a DialogTemplate. Each read moves the cursor past what it took, so fields must be read in
 * their stored order, and unwanted ones are still read and dropped. The header comes first, then
 * the font if the style announces one, then one aligned record for each control.
 */
#include "DialogTemplateReader.h"

#include <cstdint>

namespace {

struct Cursor {
    const BYTE* p;
    // Builds the value from single bytes, low byte first, so p needs no alignment.
    WORD Word() {
        WORD w = static_cast<WORD>(p[0] | (p[1] << 8));
        p += 2;
        return w;
    }
    DWORD Dword() {
        DWORD lo = Word();
        return lo | (static_cast<DWORD>(Word()) << 16);
    }
    // A text or, after 0xFFFF, a number.
    std::wstring TextOrNumber(bool& isNumber, WORD& number) {
        isNumber = false;
        WORD first = Word();
        if (first == 0xFFFF) {
            isNumber = true;
            number = Word();
            return L"";
        }
        // A first word of 0 gives an empty text. The terminator is consumed too, so p ends on the
        // next field.
        std::wstring text;
        for (WORD c = first; c != 0; c = Word())
            text += static_cast<wchar_t>(c);
        return text;
    }
    std::wstring TextOrNumber() {
        bool isNumber = false;
        WORD number = 0;
        std::wstring text = TextOrNumber(isNumber, number);
        return isNumber ? L"#" + std::to_wstring(number) : text;
    }
    // Counts from the start of the template: offset 26 moves on to 28, and 28 stays.
    void AlignDword(const BYTE* base) {
        while ((p - base) % 4)
            ++p;
    }
};

std::wstring PredefinedClass(WORD number) {
    switch (number) {
    case 0x80:
        return L"Button";
    case 0x81:
        return L"Edit";
    case 0x82:
        return L"Static";
    case 0x83:
        return L"ListBox";
    case 0x84:
        return L"ScrollBar";
    case 0x85:
        return L"ComboBox";
    }
    return L"#" + std::to_wstring(number);
}

} // namespace

bool ReadDialogTemplate(int number, DialogTemplate& dialog) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(number), RT_DIALOG);
    if (!found)
        return false;
    const BYTE* base = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    if (!base)
        return false;
    Cursor c = {base};
    // The version word must be read before the 0xFFFF mark. A refused template leaves dialog
    // unchanged.
    if (c.Word() != 1 || c.Word() != 0xFFFF)
        return false;
    c.Dword(); // help id
    dialog.exStyle = c.Dword();
    dialog.style = c.Dword();
    WORD count = c.Word();
    dialog.x = static_cast<short>(c.Word());
    dialog.y = static_cast<short>(c.Word());
    dialog.cx = static_cast<short>(c.Word());
    dialog.cy = static_cast<short>(c.Word());
    c.TextOrNumber(); // menu
    c.TextOrNumber(); // class
    dialog.caption = c.TextOrNumber();
    dialog.pointSize = 0;
    // The font fields are stored only with this style; reading them without it would eat into the
    // controls.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = c.Word();
        c.Word(); // weight
        c.p += 2; // italic, character set
        dialog.fontName = c.TextOrNumber();
    }
    dialog.controls.clear();
    for (WORD i = 0; i < count; ++i) {
        c.AlignDword(base);
        DialogControl control;
        c.Dword(); // help id
        c.Dword(); // extended style
        control.style = c.Dword();
        control.x = static_cast<short>(c.Word());
        control.y = static_cast<short>(c.Word());
        control.cx = static_cast<short>(c.Word());
        control.cy = static_cast<short>(c.Word());
        control.id = static_cast<int>(c.Dword());
        bool isNumber = false;
        WORD classNumber = 0;
        control.className = c.TextOrNumber(isNumber, classNumber);
        if (isNumber)
            control.className = PredefinedClass(classNumber);
        control.text = c.TextOrNumber();
        // Size in bytes of the control's creation data, skipped to reach the next record.
        WORD extra = c.Word();
        c.p += extra;
        dialog.controls.push_back(control);
    }
    return true;
}
