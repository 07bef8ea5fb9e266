// Loads one profile folder into a LogListView and prints the rows per second and the process's
// peak memory.
//   load_bench store <folder>    the command-line export's way: no list control
//   load_bench control <folder>  a real list control in a window: load, then Refresh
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

int LoadIntoControl(LogListView& list) {
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    HWND frame = CreateWindowExW(0, WC_STATICW, L"load bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900,
                                 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND control = CreateWindowExW(0, WC_LISTVIEWW, L"",
                                   WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0,
                                   880, 560, frame, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!control)
        return 1;
    list.InitializeLogList(control, 1);
    for (int i = 0; i < list.columnCount; i++) {
        const ColumnDef& def = list.columnDefs[i];
        LVCOLUMNW column = {};
        column.mask = static_cast<UINT>(def.listColumnMask);
        column.fmt = def.format;
        column.cx = def.defaultWidth;
        column.pszText = const_cast<wchar_t*>(def.title);
        SendMessageW(control, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    list.CreateImageLists();
    SendMessageW(control, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);

    // As the reload does: no redrawing while the rows arrive.
    SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    double start = Seconds();
    list.LoadItems();
    double loaded = Seconds();
    list.Refresh(true);
    double refreshed = Seconds();
    // A click on a text column: both cell texts are formatted for every comparison.
    list.SortByColumn(3, false);
    double textSorted = Seconds();
    // A click on the time column: the row type compares the stored values.
    list.SortByColumn(2, false);
    double timeSorted = Seconds();
    SendMessageW(control, WM_SETREDRAW, TRUE, 0);

    PrintRate("load (control)", list.itemCount, loaded - start);
    PrintRate("refresh + sort", list.GetRowCount(), refreshed - loaded);
    PrintRate("load + refresh", list.GetRowCount(), refreshed - start);
    PrintRate("sort by user name", list.GetRowCount(), textSorted - refreshed);
    PrintRate("sort by time", list.GetRowCount(), timeSorted - textSorted);
    int rows = list.GetRowCount();
    DestroyWindow(frame);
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
    {
        LogListView list;
        result = std::wcscmp(argv[1], L"store") == 0 ? LoadIntoStore(list) : LoadIntoControl(list);
        PrintMemory();
    }
    StringPool::Clear();
    return result;
}
