// Loads one profile folder into a LogListView and prints the rows per second and the process's
// peak memory.
//   load_bench store <folder>    the command-line export's way: no list control
//   load_bench control <folder>  a real list control in a window: load and Refresh, column clicks,
//                                a Find without a match, the time-zone toggle, the reload (F5)
//                                and closing the window
//   load_bench read <folder>     the readers alone, into a sink that keeps nothing (the floor)
//   load_bench intern <count>    the StringPool alone: count texts, one in four a repeat
// Each mode runs in its own process so that the peak figures belong to it alone.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>

#include "logs/LogListView.h"
#include "logs/LogLoader.h"
#include "logs/StringPool.h"
#include "report/FindDialog.h"
#include "settings/Options.h"
#include "tools/BenchClock.h"
// Last: it bans the unbounded copies that the system headers still declare.
#include "common/BoundedText.h"

namespace {

void PrintMemory() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        return;
    constexpr double kMiB = 1024.0 * 1024.0;
    std::printf("peak working set     %8.1f MiB\n", counters.PeakWorkingSetSize / kMiB);
    std::printf("pagefile usage       %8.1f MiB (peak %.1f MiB)\n", counters.PagefileUsage / kMiB,
                counters.PeakPagefileUsage / kMiB);
}

void PrintRate(const char* what, int rows, double seconds) {
    std::printf("%-20s %8d rows in %7.3f s = %10.0f rows/s\n", what, rows, seconds,
                seconds > 0 ? rows / seconds : 0.0);
}

int LoadIntoStore(LogListView& list) {
    list.InitializeLogList(nullptr, 0);
    double start = Seconds();
    list.LoadItems();
    PrintRate("load (no control)", list.itemCount, Seconds() - start);
    std::printf("distinct texts       %8d\n", StringPool::Count());
    return list.itemCount > 0 ? 0 : 1;
}

int ReadOnly(const wchar_t* folder) {
    struct CountingSink : LogSink {
        int ReceiveItem(const LogItem&) override { return ++count; }
        int count = 0;
    } sink;
    double start = Seconds();
    LoadFolder(sink, folder);
    PrintRate("read (no list)", sink.count, Seconds() - start);
    return sink.count > 0 ? 0 : 1;
}

// The frame passes the list's notifications to the view, as the main window does: the virtual
// list asks it for every text it paints.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<ReportListView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NOTIFY && view) {
        LRESULT result = 0;
        if (view->HandleListNotify(reinterpret_cast<const NMHDR*>(lParam), result))
            return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Paints the list at once, as the screen would show it after the step.
void Paint(HWND control) {
    SendMessageW(control, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(control, nullptr, FALSE);
    UpdateWindow(control);
}

// The steps of the main window on the list: the first load, column clicks, the time-zone toggle,
// the reload (F5) and the close, each timed until the list has painted.
int LoadIntoControl(LogListView& list, Options& options) {
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &FrameProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ChronoquaintLoadBench";
    RegisterClassW(&wc);
    HWND frame = CreateWindowExW(0, wc.lpszClassName, L"load bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 900, 600, nullptr, nullptr, wc.hInstance, nullptr);
    HWND control = CreateWindowExW(0, WC_LISTVIEWW, L"", kReportListStyle, 0, 0, 880, 560, frame,
                                   reinterpret_cast<HMENU>(259), wc.hInstance, nullptr);
    if (!frame || !control)
        return 1;
    list.InitializeLogList(control, 1);
    SetWindowLongPtrW(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&list));
    // The loading progress goes to a status bar, as in the main window.
    HWND status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame,
                                  reinterpret_cast<HMENU>(257), wc.hInstance, nullptr);
    int edges[] = {300, -1};
    SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    SendMessageW(status, SB_SETTEXTW, 1 | SBT_OWNERDRAW, 0);
    list.statusBar = status;
    list.InsertColumns();
    list.CreateImageLists();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP, true);

    // As the reload does: no redrawing while the rows arrive.
    SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    double start = Seconds();
    list.LoadItems();
    double loaded = Seconds();
    list.Refresh(true);
    Paint(control);
    double refreshed = Seconds();
    PrintRate("load (control)", list.itemCount, loaded - start);
    PrintRate("refresh + sort", list.GetRowCount(), refreshed - loaded);
    PrintRate("load + refresh", list.GetRowCount(), refreshed - start);

    struct {
        const char* what;
        int column;
    } clicks[] = {
        // A text column: both cell texts take part in every comparison.
        {"sort by user name", 3},
        {"same, descending", 3},
        // The row type compares the stored values.
        {"sort by time", 2},
        {"sort by message", 6},
    };
    for (const auto& click : clicks) {
        double before = Seconds();
        list.SortByColumn(click.column, false);
        Paint(control);
        PrintRate(click.what, list.GetRowCount(), Seconds() - before);
    }

    // Ctrl+A, a sort that keeps every row selected, Ctrl+D; then one row in ten selected, whose
    // selection the sort moves with the records, row by row.
    double before = Seconds();
    list.SetRowState(-1, LVIS_SELECTED, LVIS_SELECTED);
    Paint(control);
    PrintRate("select all", list.GetRowCount(), Seconds() - before);
    before = Seconds();
    list.SortByColumn(4, false);
    Paint(control);
    PrintRate("sort, all selected", list.GetRowCount(), Seconds() - before);
    before = Seconds();
    list.SetRowState(-1, 0, LVIS_SELECTED);
    Paint(control);
    PrintRate("deselect all", list.GetRowCount(), Seconds() - before);
    for (int row = 0; row < list.GetRowCount(); row += 10)
        list.SetRowState(row, LVIS_SELECTED, LVIS_SELECTED);
    before = Seconds();
    list.SortByColumn(0, false);
    Paint(control);
    PrintRate("sort, 1 in 10 selected", list.GetRowCount(), Seconds() - before);
    list.SetRowState(-1, 0, LVIS_SELECTED);

    // Find Next for a text that no row holds: every cell of every row is formatted once.
    CopyText(list.findText, L"no row holds this text");
    list.findRequest.Flags = FR_DOWN | FR_FINDNEXT;
    before = Seconds();
    FindNext(list, frame, &list.findRequest);
    PrintRate("find, no match", list.GetRowCount(), Seconds() - before);

    before = Seconds();
    options.showTimeInGMT = !options.showTimeInGMT;
    list.UpdateAllRowTexts();
    Paint(control);
    PrintRate("time-zone toggle", list.GetRowCount(), Seconds() - before);

    before = Seconds();
    SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    list.itemCount = 0;
    SendMessageW(control, LVM_DELETEALLITEMS, 0, 0);
    list.LoadItems();
    list.Refresh(true);
    Paint(control);
    PrintRate("reload (F5)", list.GetRowCount(), Seconds() - before);

    int rows = list.GetRowCount();
    before = Seconds();
    DestroyWindow(frame);
    PrintRate("close the window", rows, Seconds() - before);
    return rows == list.itemCount && rows > 0 ? 0 : 1;
}

// Names and chat identifiers repeat, messages mostly do not: a quarter of the texts are repeats
// of earlier ones, so both the lookup that finds a string and the one that misses are measured.
int InternTexts(int count) {
    wchar_t text[64];
    double start = Seconds();
    for (int i = 0; i < count; i++) {
        int key = (i % 4 == 3) ? i / 2 : i;
        FormatText(text, L"message number %d from the generated history", key);
        StringPool::Intern(text);
    }
    double seconds = Seconds() - start;
    PrintRate("intern", count, seconds);
    std::printf("distinct texts       %8d\n", StringPool::Count());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    bool known = argc == 3 && (std::wcscmp(argv[1], L"store") == 0 || std::wcscmp(argv[1], L"control") == 0 ||
                               std::wcscmp(argv[1], L"intern") == 0 || std::wcscmp(argv[1], L"read") == 0);
    if (!known) {
        std::fprintf(stderr, "usage: load_bench store|control|read <profile folder> | intern <count>\n");
        return 2;
    }
    if (std::wcscmp(argv[1], L"intern") == 0) {
        int result = InternTexts(_wtoi(argv[2]));
        PrintMemory();
        StringPool::Clear();
        return result;
    }
    if (std::wcscmp(argv[1], L"read") == 0) {
        int result = ReadOnly(argv[2]);
        PrintMemory();
        return result;
    }
    static Options options;
    CopyText(options.logsFolder, argv[2]);
    SetProgramOptions(&options);

    int result;
    double before = 0;
    int rows = 0;
    {
        LogListView list;
        result = std::wcscmp(argv[1], L"store") == 0 ? LoadIntoStore(list) : LoadIntoControl(list, options);
        PrintMemory();
        rows = list.itemCount;
        before = Seconds();
    }
    StringPool::Clear();
    PrintRate("release the store", rows, Seconds() - before);
    return result;
}
