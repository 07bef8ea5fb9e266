#include "report/PropertiesDialog.h"

#include <cwchar>

#include "common/BoundedText.h"
#include "res/resource.h"
#include "ui/ShellHelpers.h"

constexpr int kLabelTitleGap = 10;    // pixels right of the widest title
constexpr int kButtonBottomGap = 5;   // pixels between OK and the bottom of the dialog
constexpr int kBelowFieldsSpace = 21; // pixels the grown dialog adds below the fields and OK
constexpr COLORREF kFieldBackColor = 0xFFFFFF;
constexpr COLORREF kFieldTextColor = 0xC00000; // dark blue

void ShowProperties(ReportListView& view, HWND owner) {
    HWND control = view.listControl;
    if (!control)
        return;
    if (view.GetSelectedCount() == 1) {
        int row =
            static_cast<int>(SendMessageW(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        ReportItem* item = nullptr;
        if (row >= 0 && view.GetRowItem(row, item)) {
            PropertiesDialog dialog(item, &view);
            dialog.RunModal(owner);
        }
    }
    SetFocus(control);
}

PropertiesDialog::PropertiesDialog(ReportItem* record, ReportListView* view)
    : StandardDialog(IDD_PROPERTIES), shownRecord(record), sourceView(view) {}

INT_PTR PropertiesDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        LayOut();
        CenterWindow(dialog);
    } else if (message == WM_CTLCOLORSTATIC) {
        // Read-only edits ask with this message too. A colour message is answered with the brush
        // itself as the dialog procedure's result, not through DWLP_MSGRESULT.
        HWND control = reinterpret_cast<HWND>(lParam);
        if (!IsEditControl(control))
            return FALSE; // labels keep the dialog's colours
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, kFieldBackColor);
        SetTextColor(dc, kFieldTextColor);
        return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    }
    return DispatchStandard(message, wParam, lParam);
}

namespace {

struct Pattern {
    DWORD style;
    DWORD extendedStyle;
    int left, top, width, height; // dialog client coordinates
};

Pattern ReadPattern(HWND dialog, int controlId) {
    Pattern pattern = {};
    HWND control = GetDlgItem(dialog, controlId);
    if (!control)
        return pattern;
    pattern.style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    pattern.extendedStyle = static_cast<DWORD>(GetWindowLongW(control, GWL_EXSTYLE));
    RECT rect = ChildRect(dialog, control);
    pattern.left = rect.left;
    pattern.top = rect.top;
    pattern.width = rect.right - rect.left;
    pattern.height = rect.bottom - rect.top;
    return pattern;
}

} // namespace

void PropertiesDialog::LayOut() {
    if (!shownRecord || !sourceView)
        return;
    Pattern label = ReadPattern(dialog, IDC_PROPERTIES_LABEL);
    Pattern field = ReadPattern(dialog, IDC_PROPERTIES_FIELD);
    const int columns = sourceView->columnCount;
    // A row may have one field more than its columns (a file row's attachment).
    wchar_t extraLabel[kLabelBufferSize] = L"";
    wchar_t extraValue[kLabelBufferSize] = L"";
    const bool extra = sourceView->GetExtraProperty(shownRecord, extraLabel, extraValue);
    const int fields = extra ? columns + 1 : columns;

    // The labels are measured in the dialog's own device context without a font selected: the
    // created windows get no font either, so they show the titles in that same default font.
    if (HDC dc = GetDC(dialog)) {
        int widest = 0;
        for (int i = 0; i < fields; i++) {
            const wchar_t* title = i < columns ? sourceView->columnDefs[i].title : extraLabel;
            SIZE size = {};
            if (title && GetTextExtentPoint32W(dc, title, static_cast<int>(wcslen(title)), &size) &&
                size.cx + kLabelTitleGap > widest)
                widest = size.cx + kLabelTitleGap;
        }
        // The fields' right edge stays where the pattern has it.
        field.left += widest - label.width;
        field.width -= widest - label.width;
        label.width = widest;
        ReleaseDC(dialog, dc);
    }

    int y = 0;
    const int fieldHeight = linesPerField * field.height;
    for (int i = 0; i < fields; i++) {
        HWND labelWindow =
            CreateChildControl(dialog, label.extendedStyle, L"STATIC", label.style | WS_VISIBLE, label.left,
                               label.top + y, label.width, label.height);
        // A text of several lines gets a field that shows them, one field height per line.
        int lines = i < columns ? shownRecord->GetCellLines(i) : 1;
        DWORD style = field.style | WS_VISIBLE;
        int height = fieldHeight;
        if (lines > 1) {
            style = (style & ~ES_AUTOHSCROLL) | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
            height = fieldHeight * lines;
        }
        HWND fieldWindow = CreateChildControl(dialog, field.extendedStyle, L"EDIT", style, field.left,
                                              field.top + y, field.width, height);
        const wchar_t* title = i < columns ? sourceView->columnDefs[i].title : extraLabel;
        wchar_t labelText[kLabelBufferSize];
        FormatText(labelText, L"%s:", title ? title : L"");
        SetWindowTextW(labelWindow, labelText);
        cellText[0] = L'\0';
        SetWindowTextW(fieldWindow, i < columns ? shownRecord->GetCellText(i, cellText) : extraValue);
        y += height + fieldGap;
    }

    HWND ok = GetDlgItem(dialog, IDOK);
    RECT button = ChildRect(dialog, ok);
    const int buttonWidth = button.right - button.left;
    const int buttonHeight = button.bottom - button.top;
    RECT client = {};
    RECT frame = {};
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &frame);
    const int frameWidth = frame.right - frame.left;
    const int borders = (frame.bottom - frame.top) - (client.bottom - client.top);
    SetWindowPos(dialog, nullptr, 0, 0, frameWidth + 1, borders + buttonHeight + y + kBelowFieldsSpace,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    GetClientRect(dialog, &client);
    SetWindowPos(ok, nullptr, button.left, client.bottom - buttonHeight - kButtonBottomGap, buttonWidth + 1,
                 buttonHeight + 1, SWP_NOZORDER | SWP_NOOWNERZORDER);
}
