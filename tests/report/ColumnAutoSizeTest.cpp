// Auto-fit of the column widths against the control's own fit of the same rows: the widths must
// be the ones LVSCW_AUTOSIZE gives, whatever the texts are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ListWindow.h"
#include "TestReportList.h"

namespace {

constexpr int kNarrowWidth = 10;

struct Cells {
    std::wstring name;
    std::wstring note;
};

// The widths of the three columns after the view's fit, and after the control's own fit of every
// shown column, from the same narrow start.
struct Fits {
    std::vector<int> view;
    std::vector<int> control;
    int cellRequests = 0; // texts the list asked its host for during the view's fit
};

// Counts the list's requests for cell texts on their way to the host.
LRESULT CALLBACK CountRequests(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR counter) {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_GETDISPINFOW)
        ++*reinterpret_cast<int*>(counter);
    return DefSubclassProc(window, message, wParam, lParam);
}

int Width(HWND list, int column) {
    return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

void SetWidths(HWND list, const std::vector<int>& widths) {
    for (size_t i = 0; i < widths.size(); i++)
        SendMessageW(list, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(widths[i], 0));
}

Fits FitBothWays(const std::vector<Cells>& cells, const std::vector<int>& start, bool images) {
    ListWindow window;
    TestReportList view;
    view.Initialize(window.list, 1);
    window.Forward(view);
    window.InsertColumns(view);
    if (images)
        view.CreateImageLists();
    for (size_t i = 0; i < cells.size(); i++) {
        TestRow row = MakeRow(static_cast<int>(i) * 37 + 1, cells[i].name.c_str(), cells[i].note.c_str());
        view.AddItem(&row);
    }
    view.Refresh(false);
    Fits fits;
    SetWidths(window.list, start);
    SetWindowSubclass(window.frame, &CountRequests, 1, reinterpret_cast<DWORD_PTR>(&fits.cellRequests));
    view.AutoSizeColumns();
    RemoveWindowSubclass(window.frame, &CountRequests, 1);
    for (int i = 0; i < 3; i++)
        fits.view.push_back(Width(window.list, i));
    SetWidths(window.list, start);
    for (int i = 0; i < 3; i++) {
        if (start[i] > 0)
            SendMessageW(window.list, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(LVSCW_AUTOSIZE, 0));
        fits.control.push_back(Width(window.list, i));
    }
    return fits;
}

TEST(ColumnAutoSize, GivesTheWidthsOfTheControlsOwnFit) {
    // The control measures a cell only as far as its text buffer reaches: the first text is the
    // wider in full, the second the wider where the control stops.
    std::wstring longInFull = std::wstring(250, L'W') + std::wstring(1000, L'i');
    std::wstring longWhereMeasured(258, L'W');
    std::vector<Cells> many;
    for (int i = 0; i < 3000; i++)
        many.push_back(
            {std::wstring(static_cast<size_t>(i % 23), L'n'), i == 1777 ? L"the one wide note" : L"x"});
    const std::vector<int> narrow = {kNarrowWidth, kNarrowWidth, kNarrowWidth};
    struct {
        const char* what;
        std::vector<Cells> cells;
        std::vector<int> start;
        bool images;
    } cases[] = {
        {"plain texts", {{L"a", L"x"}, {L"a rather long name", L""}, {L"mid name", L"note"}}, narrow, false},
        {"Chinese, an emoji and combining marks",
         {{L"\u804a\u5929\u4fe1\u606f\u5f88\u957f\u7684\u4e00\u6bb5\u8bdd", L"e\u0301e\u0301"},
          {L"abc \u4f60\u597d \U0001F600", L"\U0001F600\U0001F601"}},
         narrow,
         false},
        {"long texts cut where the control measures",
         {{longInFull, L""}, {longWhereMeasured, L""}},
         narrow,
         false},
        {"every text empty", {{L"", L""}, {L"", L""}}, narrow, false},
        {"row images in the first column", {{L"a", L"b"}, {L"ccc", L"d"}}, narrow, true},
        {"a hidden column stays hidden",
         {{L"name", L"a note that stays unseen"}},
         {kNarrowWidth, kNarrowWidth, 0},
         false},
        {"the widest among thousands of rows", many, narrow, true},
    };
    for (const auto& c : cases) {
        Fits fits = FitBothWays(c.cells, c.start, c.images);
        EXPECT_EQ(fits.control, fits.view) << c.what;
        // The view measures the texts itself; the control is not asked for every cell.
        if (c.cells.size() > 100) {
            EXPECT_LT(fits.cellRequests, static_cast<int>(c.cells.size())) << c.what;
        }
        for (size_t i = 0; i < c.start.size(); i++) {
            if (c.start[i] == 0) {
                EXPECT_EQ(0, fits.view[i]) << c.what;
            }
        }
    }
}

// The header as it draws itself: a pixel per point of its client area, column by column.
std::vector<COLORREF> DrawnHeader(HWND header, int width, int height) {
    HDC screen = GetDC(header);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageW(header, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++)
            pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(header, screen);
    return pixels;
}

// The least width at which a column's header draws its title as it does when wide, with the sort
// mark beside it when the header has marks: found on the real control, not worked out.
int LeastWholeHeaderWidth(HWND list, HWND header, int column, bool withMark) {
    int before = Width(list, column);
    HDITEMW item = {};
    item.mask = HDI_FORMAT | HDI_IMAGE;
    item.fmt = withMark ? (HDF_STRING | HDF_IMAGE | HDF_BITMAP_ON_RIGHT) : HDF_STRING;
    SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    RECT client = {};
    GetClientRect(header, &client);
    const int height = client.bottom;
    const int wide = 300;
    // The item's band, from its left edge, drawn at some width.
    auto band = [&](int width) {
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
        RECT rect = {};
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect));
        std::vector<COLORREF> all = DrawnHeader(header, rect.left + wide, height);
        return std::vector<COLORREF>(all.begin() + rect.left * height, all.end());
    };
    std::vector<COLORREF> reference = band(wide);
    // The title ends where the band turns plain like its far end (the edges' rows left out).
    auto at = [&](const std::vector<COLORREF>& pixels, int x, int y) { return pixels[x * height + y]; };
    int drawnEnd = 0;
    for (int x = 0; x < wide - 10; x++) {
        for (int y = 2; y < height - 2; y++) {
            if (at(reference, x, y) != at(reference, wide - 10, y)) {
                drawnEnd = x;
                break;
            }
        }
    }
    int least = -1;
    for (int width = 1; width < wide && least < 0; width++) {
        std::vector<COLORREF> drawn = band(width);
        bool same = true;
        for (int x = 0; x <= drawnEnd && same; x++) {
            for (int y = 2; y < height - 2 && same; y++)
                same = at(drawn, x, y) == at(reference, x, y);
        }
        if (same)
            least = width;
    }
    item.fmt = HDF_STRING;
    SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(before, 0));
    return least;
}

// A column is fitted to its cells, but never so narrow that its header cuts the title or leaves
// no room for the sort mark: an empty column keeps its whole title, a wider content decides.
TEST(ColumnAutoSize, NoColumnHidesItsTitle) {
    const wchar_t kFileName[] = L"\u6587\u4ef6\u540d";
    const struct {
        const char* what;
        const wchar_t* titles[3];
        std::vector<Cells> cells;
        std::vector<int> start;
        bool images;
    } cases[] = {
        {"an empty column", {L"", L"Name", kFileName}, {{L"a", L""}, {L"b", L""}}, {40, 40, 40}, false},
        {"an empty column with sort marks", {L"", L"Name", kFileName}, {{L"a", L""}}, {40, 40, 40}, true},
        {"the cells wider than the title",
         {L"No.", L"W", L"File name"},
         {{L"a name much wider than its title", L"a note wider than its title"}},
         {40, 40, 40},
         true},
        {"a hidden column stays hidden", {L"", L"", kFileName}, {{L"a", L""}}, {40, 40, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListWindow window;
        TestReportList view;
        view.Initialize(window.list, 1);
        window.Forward(view);
        window.InsertColumns(view);
        if (c.images)
            view.CreateImageLists();
        for (int i = 0; i < 3; i++) {
            LVCOLUMNW column = {};
            column.mask = LVCF_TEXT;
            column.pszText = const_cast<wchar_t*>(c.titles[i]);
            SendMessageW(window.list, LVM_SETCOLUMNW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&column));
        }
        for (size_t i = 0; i < c.cells.size(); i++) {
            TestRow row = MakeRow(static_cast<int>(i) + 1, c.cells[i].name.c_str(), c.cells[i].note.c_str());
            view.AddItem(&row);
        }
        view.Refresh(false);
        std::vector<int> expected;
        for (int i = 0; i < 3; i++) {
            SendMessageW(window.list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i),
                         MAKELPARAM(LVSCW_AUTOSIZE, 0));
            int fit = Width(window.list, i);
            if (c.titles[i][0]) {
                int whole = LeastWholeHeaderWidth(window.list, window.Header(), i, c.images);
                ASSERT_GT(whole, 0) << i;
                fit = std::max(fit, whole);
            }
            expected.push_back(c.start[i] > 0 ? fit : 0);
        }
        SetWidths(window.list, c.start);
        view.AutoSizeColumns();
        std::vector<int> fitted;
        for (int i = 0; i < 3; i++)
            fitted.push_back(Width(window.list, i));
        EXPECT_EQ(expected, fitted);
    }
}

} // namespace
