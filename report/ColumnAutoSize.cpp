// Fitting the shown columns to their contents. The control's own fit (LVSCW_AUTOSIZE) asks for
// every cell of the column and measures each text through a device context of its own: minutes
// for a long history under Wine, with the list half painted meanwhile. The widths come out the
// same when the view finds each column's widest text itself and lets the control fit the column
// to that text alone, in a hidden virtual list of one row set up like the shown one (its styles,
// font, image lists and column formats), so that the control still adds its own margins. Texts are
// measured only as far as the control reads them into its buffer.
//
// A text's extent on the screen is the sum of its characters' advance widths (the system applies
// no pair kerning when it measures a line), so the widest text is found by summing a table of
// widths asked once per block of characters. The few widest by that sum are measured by the
// system as well; a column where the two disagree is fitted by the control itself.
//
// The control fits a column to its cells alone, so a column whose cells are all empty would shrink
// to a sliver and its title vanish. No column is fitted narrower than its header needs to show the
// whole title with the sort mark beside it (every column may come to carry the mark).
#include "report/ReportListView.h"

#include "common/BoundedText.h"

#include <cstdlib>
#include <cwchar>
#include <initializer_list>

namespace {

constexpr int kWidthBlockBits = 8; // characters whose widths are asked for at once
constexpr int kWidthBlockSize = 1 << kWidthBlockBits;
constexpr int kWidthBlockCount = 0x10000 >> kWidthBlockBits;
constexpr int kCandidateCount = 4;                    // widest texts of a column measured by the system
constexpr int kLongestCellText = kTextBufferSize - 1; // the view hands out no longer cell text

// The advance width of every UTF-16 unit in the list's font, asked for block by block as texts
// need them.
struct UnitWidths {
    HDC dc = nullptr;
    int* blocks[kWidthBlockCount] = {};
    bool failed = false;

    ~UnitWidths() {
        for (int* block : blocks)
            std::free(block);
    }

    const int* Block(unsigned unit) {
        int*& block = blocks[unit >> kWidthBlockBits];
        if (block || failed)
            return block;
        block = static_cast<int*>(std::malloc(sizeof(int) * kWidthBlockSize));
        UINT first = unit & ~static_cast<unsigned>(kWidthBlockSize - 1);
        if (!block || !GetCharWidth32W(dc, first, first + kWidthBlockSize - 1, block)) {
            std::free(block);
            block = nullptr;
            failed = true;
        }
        return block;
    }

    // The sum of the widths of the first `units` units of text (fewer when it ends before).
    long long Sum(const wchar_t* text, int units) {
        long long sum = 0;
        for (int i = 0; i < units && text[i]; i++) {
            unsigned unit = static_cast<unsigned short>(text[i]);
            const int* block = Block(unit);
            if (!block)
                return -1;
            sum += block[unit & (kWidthBlockSize - 1)];
        }
        return sum;
    }
};

struct Candidate {
    long long width = -1; // by the table; -1 for none yet
    int row = -1;
};

// The columns' few widest rows, widest first.
struct ColumnCandidates {
    Candidate best[kCandidateCount];

    void Offer(long long width, int row) {
        if (width <= best[kCandidateCount - 1].width)
            return;
        int at = kCandidateCount - 1;
        while (at > 0 && best[at - 1].width < width) {
            best[at] = best[at - 1];
            at--;
        }
        best[at] = Candidate{width, row};
    }
};

// The text the hidden list shows in one cell of its one row, and the buffer size its control asked
// for.
struct MeasuredRow {
    int column = 0;
    const wchar_t* text = L"";
    int image = 0;
    int indent = 0;
    int askedSize = 0; // the largest text buffer the control asked to have filled, 0 before
};

// The host of the hidden list answers for its row as the report list answers for its rows: the
// text cut to the control's buffer, the image, the indent.
LRESULT CALLBACK MeasuringHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* row = reinterpret_cast<MeasuredRow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message != WM_NOTIFY || !row)
        return DefWindowProcW(window, message, wParam, lParam);
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
    if (info->hdr.code != LVN_GETDISPINFOW)
        return 0;
    LVITEMW& item = info->item;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        CopyText(item.pszText, item.cchTextMax, item.iSubItem == row->column ? row->text : L"");
        if (item.cchTextMax > row->askedSize)
            row->askedSize = item.cchTextMax;
    }
    if (item.mask & LVIF_IMAGE)
        item.iImage = row->image;
    if (item.mask & LVIF_INDENT)
        item.iIndent = row->indent;
    return 0;
}

constexpr wchar_t kMeasuringHostClass[] = L"ChronoquaintMeasuringHost";

// A virtual list control that nobody sees, measuring like the shown one: the same styles, font,
// image lists (shared, so that it leaves them alone when it goes) and column formats, and one row
// whose cells its host answers for.
class MeasuringList {
  public:
    MeasuringList(HWND shown, int columns) {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &MeasuringHostProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kMeasuringHostClass;
        RegisterClassW(&windowClass); // fails harmlessly once registered
        host = CreateWindowExW(0, kMeasuringHostClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               windowClass.hInstance, nullptr);
        if (!host)
            return;
        SetWindowLongPtrW(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&row));
        DWORD style =
            (static_cast<DWORD>(GetWindowLongW(shown, GWL_STYLE)) & ~WS_VISIBLE) | LVS_SHAREIMAGELISTS;
        list = CreateWindowExW(0, WC_LISTVIEWW, L"", style, 0, 0, 0, 0, host, nullptr, windowClass.hInstance,
                               nullptr);
        if (!list)
            return;
        SendMessageW(list, WM_SETFONT, static_cast<WPARAM>(SendMessageW(shown, WM_GETFONT, 0, 0)), FALSE);
        for (int kind : {LVSIL_SMALL, LVSIL_STATE}) {
            LRESULT images = SendMessageW(shown, LVM_GETIMAGELIST, static_cast<WPARAM>(kind), 0);
            SendMessageW(list, LVM_SETIMAGELIST, static_cast<WPARAM>(kind), images);
        }
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                     SendMessageW(shown, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        for (int i = 0; i < columns; i++) {
            LVCOLUMNW column = {};
            column.mask = LVCF_FMT;
            SendMessageW(shown, LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
            column.mask = LVCF_FMT | LVCF_WIDTH;
            column.cx = 1;
            SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
        }
        SendMessageW(list, LVM_SETITEMCOUNT, 1, 0);
    }
    ~MeasuringList() {
        if (host)
            DestroyWindow(host); // and the list with it
    }
    MeasuringList(const MeasuringList&) = delete;
    MeasuringList& operator=(const MeasuringList&) = delete;

    bool Ready() const { return list != nullptr; }

    // The width the control fits a column to when its cell holds text (with the row's image and
    // indent, which the first column shows).
    int Fit(int column, const wchar_t* text, int image, int indent) {
        row.column = column;
        row.text = text;
        row.image = image;
        row.indent = indent;
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(LVSCW_AUTOSIZE, 0));
        return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    }

    // How many units of a cell's text the control measures: it asks for the texts into a buffer
    // of its own, and a longer text is cut there. 0 before the first fit.
    int MeasuredUnits() const { return row.askedSize > 0 ? row.askedSize - 1 : 0; }

  private:
    HWND host = nullptr;
    HWND list = nullptr;
    MeasuredRow row;
};

constexpr int kHeaderTextSize = 256;

// The width a header item needs to draw its whole title and the sort mark: the header keeps its
// bitmap margin on either side of the text and on either side of the image, and cuts the title
// with an ellipsis when less is left. 0 when it cannot be told.
int HeaderNeed(HWND header, int column, HIMAGELIST sortMarks) {
    wchar_t title[kHeaderTextSize] = {};
    HDITEMW item = {};
    item.mask = HDI_TEXT;
    item.pszText = title;
    item.cchTextMax = kHeaderTextSize;
    // An empty title shows nothing to keep.
    if (!SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item)) ||
        !title[0])
        return 0;
    HDC dc = GetDC(header);
    if (!dc)
        return 0;
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(header, WM_GETFONT, 0, 0)));
    SIZE extent = {};
    BOOL measured = GetTextExtentPoint32W(dc, title, static_cast<int>(std::wcslen(title)), &extent);
    SelectObject(dc, oldFont);
    ReleaseDC(header, dc);
    if (!measured)
        return 0;
    int margin = static_cast<int>(SendMessageW(header, HDM_GETBITMAPMARGIN, 0, 0));
    if (margin <= 0)
        margin = 3 * GetSystemMetrics(SM_CXEDGE);
    int need = extent.cx + 2 * margin;
    int markWidth = 0;
    int markHeight = 0;
    if (sortMarks && ImageList_GetIconSize(sortMarks, &markWidth, &markHeight) && markWidth > 0)
        need += markWidth + 2 * margin;
    return need;
}

// Widens a fitted column to what its header needs.
void KeepHeaderRoom(HWND list, HWND header, int column, HIMAGELIST sortMarks) {
    int need = HeaderNeed(header, column, sortMarks);
    int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    if (width < need)
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(need, 0));
}

} // namespace

void ReportListView::AutoSizeColumns() {
    HWND header = reinterpret_cast<HWND>(SendMessageW(listControl, LVM_GETHEADER, 0, 0));
    if (!header)
        return;
    int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    if (count <= 0)
        return;
    bool holdPainting = HoldPainting();
    // Hidden columns have width 0 and stay hidden.
    auto* shown = static_cast<bool*>(std::calloc(static_cast<size_t>(count), sizeof(bool)));
    auto* candidates =
        static_cast<ColumnCandidates*>(std::calloc(static_cast<size_t>(count), sizeof(ColumnCandidates)));
    auto* cut = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * (kLongestCellText + 1)));
    MeasuringList measuring(listControl, count);
    UnitWidths widths;
    HDC dc = GetDC(listControl);
    HGDIOBJ oldFont = nullptr;
    if (dc) {
        widths.dc = dc;
        oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(listControl, WM_GETFONT, 0, 0)));
    }
    SyncRowOrder();
    int rows = GetRowCount();
    // Without rows there is nothing to measure, and the control's own fit is quick.
    bool ready = shown && candidates && cut && measuring.Ready() && dc && textBuffers[0].text && rows > 0 &&
                 rows <= rowOrder.count && count <= columnCount;
    for (int i = 0; i < count; i++) {
        if (shown)
            shown[i] = SendMessageW(listControl, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0) > 0;
        if (candidates)
            candidates[i] = ColumnCandidates();
    }
    // The first fit tells how far the control reads a cell's text.
    int units = 0;
    if (ready) {
        measuring.Fit(0, L"", 0, 0);
        units = measuring.MeasuredUnits();
        if (units <= 0 || units > kLongestCellText)
            units = kLongestCellText;
    }
    for (int row = 0; ready && row < rows; row++) {
        ReportItem* item = GetItemAt(rowOrder.rows[row]);
        for (int i = 0; i < count; i++) {
            if (!shown[i])
                continue;
            long long width = widths.Sum(item->GetCellText(i, textBuffers[0].text), units);
            if (width < 0) {
                ready = false;
                break;
            }
            candidates[i].Offer(width, row);
        }
    }

    for (int i = 0; i < count; i++) {
        bool isShown =
            shown ? shown[i] : SendMessageW(listControl, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0) > 0;
        if (!isShown)
            continue;
        bool fitted = false;
        if (ready) {
            // The widest texts by the table, measured by the system as the control measures them.
            int widestRow = -1;
            bool agreed = true;
            for (const Candidate& candidate : candidates[i].best) {
                if (candidate.row < 0)
                    continue;
                CopyText(cut, units + 1,
                         GetItemAt(rowOrder.rows[candidate.row])->GetCellText(i, textBuffers[0].text));
                SIZE extent = {};
                if (!GetTextExtentPoint32W(dc, cut, static_cast<int>(std::wcslen(cut)), &extent) ||
                    extent.cx != candidate.width) {
                    agreed = false;
                    break;
                }
                if (widestRow < 0)
                    widestRow = candidate.row;
            }
            if (agreed && widestRow >= 0) {
                ReportItem* item = GetItemAt(rowOrder.rows[widestRow]);
                CopyText(cut, units + 1, item->GetCellText(i, textBuffers[0].text));
                int width = measuring.Fit(i, cut, item->image, GetItemIndent(item));
                if (width > 0) {
                    SendMessageW(listControl, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i),
                                 MAKELPARAM(width, 0));
                    fitted = true;
                }
            }
        }
        if (!fitted)
            SendMessageW(listControl, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i),
                         MAKELPARAM(LVSCW_AUTOSIZE, 0));
        KeepHeaderRoom(listControl, header, i, headerImages);
    }

    if (dc) {
        SelectObject(dc, oldFont);
        ReleaseDC(listControl, dc);
    }
    std::free(shown);
    std::free(candidates);
    std::free(cut);
    if (holdPainting)
        ResumePainting();
}
