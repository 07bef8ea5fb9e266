// Starts Chronoquaint.exe on a profile folder, once Wine's desktop is running, and times, from
// another process, what a user waits for in its window: the start until the sorted list is
// painted, column clicks on the header, the time-zone toggle, the reload (F5), one conversation
// shown and every row back (a chat's and a call's), queries typed into the search box key by key,
// the commands that act on every row (auto-fit
// of the column widths, Select All, Deselect All, the grid lines), column clicks, the copy and
// Deselect All with one row in ten selected, and the close until the process has ended; prints
// the figures and the program's peak working set. Never fails on a time.
//   window_bench <program> <profile folder>
// The program reads and writes its settings beside itself; the script starts each run without.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>

#include "tools/BenchClock.h"
#include "tools/RemoteWindow.h"

namespace {

constexpr DWORD kPollMs = 5;
constexpr DWORD kDesktopSettleMs = 300; // the desktop process ends its start after its window exists
constexpr DWORD kAnswerMs = 50;         // a busy window does not answer; ask again
constexpr DWORD kStepLimitMs = 600000;  // every wait ends, answered or not
constexpr int kStatusBarId = 257;
constexpr int kListId = 259;
constexpr UINT kReloadMessage = WM_USER + 21; // MSG_RELOAD, 1045
constexpr WORD kTimeZoneCommand = 40023;
constexpr WORD kAutoSizeCommand = 40012;  // IDM_AUTO_SIZE_COLUMNS, Ctrl+Num+
constexpr WORD kSelectAllCommand = 40007; // IDM_SELECT_ALL, Ctrl+A
constexpr WORD kDeselectAllCommand = 40015;
constexpr WORD kGridLinesCommand = 40005;
constexpr WORD kCopyCommand = 40008; // IDM_COPY_SELECTED, Ctrl+C
constexpr int kSelectionStep = 10; // one row in this many is selected for the sort with a selection
constexpr int kColumnCount = 9;
constexpr int kPostBatch = 1000; // messages posted to the program before waiting for it
constexpr WORD kShowConversationCommand = 40041;
constexpr WORD kShowAllConversationsCommand = 40042;
constexpr int kChatIdColumn = 7;
constexpr int kProbeRows = 64; // rows looked at for one of a kind
constexpr int kTextSize = 512;
constexpr int kSearchBoxId = 261;
constexpr int kMaxKeys = 64; // keystrokes of one typed query

struct Program {
    HANDLE process = nullptr;
    DWORD id = 0;
    HWND main = nullptr;
    HWND list = nullptr;
    HWND header = nullptr;
    HWND status = nullptr;
};

bool Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result, DWORD wait = kAnswerMs) {
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, wait, &result) != 0;
}

bool StatusText(Program& program, wchar_t (&text)[kTextSize]) {
    text[0] = L'\0';
    RemoteBlock block(program.process, sizeof(text));
    DWORD_PTR result = 0;
    if (!block.Ready() || !block.Write(text, sizeof(wchar_t)) ||
        !Ask(program.status, SB_GETTEXTW, 0, block.At(0), result) || LOWORD(result) >= kTextSize)
        return false;
    block.Read(text, sizeof(text));
    text[kTextSize - 1] = L'\0';
    return true;
}

// The program paints what changed before it answers anything else.
void PaintNow(Program& program) {
    RedrawWindow(program.main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    DWORD_PTR result = 0;
    Ask(program.list, LVM_GETITEMCOUNT, 0, 0, result, kStepLimitMs);
}

// Waits for the window and its first load: the status bar's count text is written when the load
// has ended, and the window answers nothing while it loads.
bool WaitForLoad(Program& program) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < kStepLimitMs) {
        if (!program.main) {
            program.main = FindProcessWindow(program.id, L"Chronoquaint");
        }
        // The window exists a moment before its children.
        if (program.main && !program.header) {
            program.list = GetDlgItem(program.main, kListId);
            program.status = GetDlgItem(program.main, kStatusBarId);
            DWORD_PTR header = 0;
            if (program.list && Ask(program.list, LVM_GETHEADER, 0, 0, header))
                program.header = reinterpret_cast<HWND>(header);
        }
        wchar_t text[kTextSize];
        if (program.status && program.header && StatusText(program, text) && text[0])
            return true;
        if (WaitForSingleObject(program.process, kPollMs) == WAIT_OBJECT_0)
            return false;
    }
    return false;
}

// The arrow image a header item shows, or -1.
int HeaderArrow(Program& program, int column) {
    RemoteBlock block(program.process, sizeof(HDITEMW));
    HDITEMW item = {};
    item.mask = HDI_FORMAT | HDI_IMAGE;
    DWORD_PTR result = 0;
    if (!block.Ready() || !block.Write(&item, sizeof(item)) ||
        !Ask(program.header, HDM_GETITEMW, static_cast<WPARAM>(column), block.At(0), result) || !result)
        return -2; // no answer yet
    block.Read(&item, sizeof(item));
    return (item.fmt & HDF_IMAGE) ? item.iImage : -1;
}

// A click on a column's header, as the mouse gives it; the step ends when the header shows the
// new arrow, which the window can only answer once the sort has run.
bool ClickColumn(Program& program, int column, int expectedArrow) {
    RemoteBlock block(program.process, sizeof(RECT));
    RECT rect = {};
    DWORD_PTR result = 0;
    if (!block.Ready() ||
        !Ask(program.header, HDM_GETITEMRECT, static_cast<WPARAM>(column), block.At(0), result, kStepLimitMs))
        return false;
    block.Read(&rect, sizeof(rect));
    LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageW(program.header, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageW(program.header, WM_LBUTTONUP, 0, point);
    DWORD start = GetTickCount();
    while (GetTickCount() - start < kStepLimitMs) {
        if (HeaderArrow(program, column) == expectedArrow)
            return true;
        Sleep(kPollMs);
    }
    return false;
}

// One cell's text, read as a screen reader reads it.
bool CellText(Program& program, int row, int column, wchar_t (&text)[kTextSize]) {
    text[0] = L'\0';
    RemoteBlock block(program.process, sizeof(LVITEMW) + kTextSize * sizeof(wchar_t));
    LVITEMW item = {};
    item.iSubItem = column;
    item.cchTextMax = kTextSize;
    item.pszText = reinterpret_cast<wchar_t*>(block.At(sizeof(LVITEMW)));
    DWORD_PTR result = 0;
    if (!block.Ready() || !block.Write(&item, sizeof(item)) ||
        !block.Write(text, sizeof(wchar_t), sizeof(LVITEMW)) ||
        !Ask(program.list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), block.At(0), result, kStepLimitMs))
        return false;
    block.Read(text, sizeof(text), sizeof(LVITEMW));
    text[kTextSize - 1] = L'\0';
    return true;
}

// A row, spread over the list, that has a chat id (a chat message) or has none (a call or a
// transfer); -1 when none of the rows looked at has.
int FindRow(Program& program, bool chat) {
    DWORD_PTR rows = 0;
    if (!Ask(program.list, LVM_GETITEMCOUNT, 0, 0, rows, kStepLimitMs) || rows == 0)
        return -1;
    for (int probe = 0; probe < kProbeRows; probe++) {
        int row = static_cast<int>(static_cast<long long>(rows) * probe / kProbeRows);
        wchar_t text[kTextSize];
        if (CellText(program, row, kChatIdColumn, text) && (text[0] != L'\0') == chat)
            return row;
    }
    return -1;
}

// Only this row selected and focused, as a click on it leaves it.
bool SelectRow(Program& program, int row) {
    DWORD_PTR result = 0;
    if (!Ask(program.main, WM_COMMAND, MAKEWPARAM(kDeselectAllCommand, 0), 0, result, kStepLimitMs))
        return false;
    RemoteBlock block(program.process, sizeof(LVITEMW));
    LVITEMW item = {};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    return block.Ready() && block.Write(&item, sizeof(item)) &&
           Ask(program.list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), block.At(0), result, kStepLimitMs);
}

// Output goes to a pipe, in UTF-8.
void PrintText(const wchar_t* text) {
    char bytes[kTextSize * 3];
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof(bytes), nullptr, nullptr);
    std::fputs(length > 0 ? bytes : "?", stdout);
}

// The first row's cells, read as a screen reader reads them.
void PrintFirstRow(Program& program, int columns) {
    std::printf("first row:");
    for (int column = 0; column < columns; column++) {
        wchar_t text[kTextSize];
        CellText(program, 0, column, text);
        // Only the short cells: a message may be long.
        if (column < 3) {
            std::printf(" | ");
            PrintText(text);
        }
    }
    std::printf("\n");
}

void PrintStep(const char* what, double seconds, bool ok) {
    std::printf("%-28s %8.3f s%s\n", what, seconds, ok ? "" : "  (did not finish)");
    std::fflush(stdout);
}

// A command as the menu or its accelerator gives it; sent, it returns once the command has run,
// and the step ends when what it changed is painted.
void TimeCommand(Program& program, const char* what, WORD command) {
    DWORD_PTR result = 0;
    double before = Seconds();
    bool ok = Ask(program.main, WM_COMMAND, MAKEWPARAM(command, 0), 0, result, kStepLimitMs);
    PaintNow(program);
    PrintStep(what, Seconds() - before, ok);
}

int SelectedCount(Program& program) {
    DWORD_PTR result = 0;
    bool answered = Ask(program.list, LVM_GETSELECTEDCOUNT, 0, 0, result, kStepLimitMs);
    return answered ? static_cast<int>(result) : -1;
}

// The widths of the columns, in index order, as one line.
void PrintWidths(Program& program) {
    std::printf("column widths:");
    for (int column = 0; column < kColumnCount; column++) {
        DWORD_PTR width = 0;
        Ask(program.list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0, width, kStepLimitMs);
        std::printf(" %d", static_cast<int>(width));
    }
    std::printf("\n");
}

// Selects every step-th row from outside, as ctrl-clicks would; not timed. The messages are
// posted in batches (one sent message each would take minutes); each batch ends when the
// selected count shows that the program has taken all of it, since a sent message would be
// answered before the posted ones, and the item they point at must stay until then.
bool SelectEvery(Program& program, int step) {
    DWORD_PTR rows = 0;
    RemoteBlock block(program.process, sizeof(LVITEMW));
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    if (!Ask(program.list, LVM_GETITEMCOUNT, 0, 0, rows, kStepLimitMs) || !block.Ready() ||
        !block.Write(&item, sizeof(item)))
        return false;
    DWORD_PTR result = 0;
    // Without painting between the messages, which would otherwise follow each of them.
    Ask(program.list, WM_SETREDRAW, FALSE, 0, result, kStepLimitMs);
    Ask(program.status, WM_SETREDRAW, FALSE, 0, result, kStepLimitMs);
    bool ok = true;
    int posted = 0;
    for (int row = 0; ok && row < static_cast<int>(rows); row += step) {
        ok = PostMessageW(program.list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), block.At(0)) != 0;
        posted++;
        bool last = row + step >= static_cast<int>(rows);
        DWORD start = GetTickCount();
        while (ok && (posted % kPostBatch == 0 || last) && SelectedCount(program) < posted) {
            ok = GetTickCount() - start < kStepLimitMs;
            Sleep(1);
        }
    }
    Ask(program.status, WM_SETREDRAW, TRUE, 0, result, kStepLimitMs);
    Ask(program.list, WM_SETREDRAW, TRUE, 0, result, kStepLimitMs);
    InvalidateRect(program.list, nullptr, FALSE);
    InvalidateRect(program.status, nullptr, FALSE);
    PaintNow(program);
    return ok;
}

// Whether the status text names the query typed so far: at its end, or before the blank that
// follows the term an error names.
bool StatusNamesQuery(const wchar_t* status, const wchar_t* typed) {
    size_t statusLength = std::wcslen(status);
    size_t typedLength = std::wcslen(typed);
    if (statusLength >= typedLength && std::wcscmp(status + statusLength - typedLength, typed) == 0)
        return true;
    for (const wchar_t* at = std::wcsstr(status, typed); at; at = std::wcsstr(at + 1, typed)) {
        if (at > status && at[-1] == L' ' && at[typedLength] == L' ')
            return true;
    }
    return false;
}

double Percentile(double* values, int count, double share) {
    for (int i = 0; i < count; i++) {
        for (int j = i + 1; j < count; j++) {
            if (values[j] < values[i]) {
                double t = values[i];
                values[i] = values[j];
                values[j] = t;
            }
        }
    }
    int at = static_cast<int>(share * (count - 1) + 0.5);
    return count > 0 ? values[at] : 0;
}

// Types text into the search box one character at a time, as the keyboard gives them to the
// box; each keystroke's step ends when the status bar names the query typed so far (its count
// is written with it) and the list is painted. Prints the median and the 95th percentile of the
// keystrokes, each keystroke's milliseconds, and how many rows the last one left.
void TypeQuery(Program& program, HWND box, const char* what, const wchar_t* text, double* all, int& allCount) {
    DWORD_PTR result = 0;
    // An empty box shows every row again; sent, it returns when they are back.
    Ask(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), result, kStepLimitMs);
    PaintNow(program);
    double keys[kMaxKeys];
    int count = 0;
    wchar_t typed[kMaxKeys + 1] = {};
    bool ok = true;
    for (int i = 0; text[i] && i < kMaxKeys && ok; i++) {
        typed[i] = text[i];
        typed[i + 1] = L'\0';
        double before = Seconds();
        PostMessageW(box, WM_CHAR, text[i], 1);
        wchar_t status[kTextSize];
        ok = false;
        while (Seconds() - before < kStepLimitMs / 1000.0) {
            if (StatusText(program, status) && StatusNamesQuery(status, typed)) {
                ok = true;
                break;
            }
            Sleep(1);
        }
        PaintNow(program);
        keys[count++] = Seconds() - before;
        if (allCount < 4 * kMaxKeys)
            all[allCount++] = keys[count - 1];
    }
    std::printf("%s keys (ms):", what);
    for (int i = 0; i < count; i++)
        std::printf(" %.0f", keys[i] * 1000);
    DWORD_PTR rows = 0;
    Ask(program.list, LVM_GETITEMCOUNT, 0, 0, rows, kStepLimitMs);
    std::printf(", %d rows\n", static_cast<int>(rows));
    char label[64];
    std::snprintf(label, sizeof(label), "%s, median", what);
    double copy[kMaxKeys];
    for (int i = 0; i < count; i++)
        copy[i] = keys[i];
    PrintStep(label, Percentile(copy, count, 0.5), ok);
    std::snprintf(label, sizeof(label), "%s, 95th pct", what);
    PrintStep(label, Percentile(copy, count, 0.95), ok);
}

// Wine starts its desktop process, which owns the desktop window, for the first program of a
// session that asks for it. A user's desktop is running before any program starts, on Windows as
// in a Wine session, so the benchmark brings it up first, and prints how long that took, before
// it starts the program's clock.
void StartDesktop() {
    double before = Seconds();
    if (GetDesktopWindow())
        Sleep(kDesktopSettleMs);
    PrintStep("desktop start, before clock", Seconds() - before - kDesktopSettleMs / 1000.0, true);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_bench <program> <profile folder>\n");
        return 2;
    }
    wchar_t commandLine[1024];
    std::swprintf(commandLine, 1024, L"\"%ls\" /logsfolder \"%ls\"", argv[1], argv[2]);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    StartDesktop();
    double start = Seconds();
    if (!CreateProcessW(argv[1], commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        std::fprintf(stderr, "window_bench: cannot start the program (%lu)\n", GetLastError());
        return 1;
    }
    CloseHandle(info.hThread);
    Program program;
    program.process = info.hProcess;
    program.id = info.dwProcessId;

    bool ok = WaitForLoad(program);
    if (ok)
        PaintNow(program);
    PrintStep("start to sorted list", Seconds() - start, ok);
    if (!ok) {
        TerminateProcess(program.process, 1);
        return 1;
    }
    wchar_t text[kTextSize];
    if (StatusText(program, text)) {
        std::printf("status: ");
        PrintText(text);
        std::printf("\n");
    }
    PrintFirstRow(program, 9);

    struct {
        const char* what;
        int column;
        int arrow; // 0 ascending, 1 descending
    } clicks[] = {
        {"click: user name", 3, 0},
        {"click: user name again", 3, 1},
        {"click: time", 2, 0},
        {"click: action type", 1, 0},
    };
    for (const auto& click : clicks) {
        double before = Seconds();
        bool clicked = ClickColumn(program, click.column, click.arrow);
        if (clicked)
            PaintNow(program);
        PrintStep(click.what, Seconds() - before, clicked);
    }

    DWORD_PTR result = 0;
    double before = Seconds();
    ok = Ask(program.main, WM_COMMAND, MAKEWPARAM(kTimeZoneCommand, 0), 0, result, kStepLimitMs);
    PaintNow(program);
    PrintStep("time-zone toggle", Seconds() - before, ok);
    PrintFirstRow(program, 9);

    // F5 posts the reload message; sent, it returns when the reload is done.
    before = Seconds();
    ok = Ask(program.main, kReloadMessage, 0, 0, result, kStepLimitMs);
    PaintNow(program);
    PrintStep("reload (F5)", Seconds() - before, ok);

    // One conversation at a time, and back to every row: the command returns when the rows are in
    // place; the step ends when they are painted.
    struct {
        const char* show;
        const char* back;
        bool chat;
    } conversations[] = {
        {"show conversation: chat", "show all: from chat", true},
        {"show conversation: call", "show all: from call", false},
    };
    for (const auto& conversation : conversations) {
        int row = FindRow(program, conversation.chat);
        if (row < 0 || !SelectRow(program, row)) {
            std::printf("%s: no such row\n", conversation.show);
            continue;
        }
        const WORD commands[] = {kShowConversationCommand, kShowAllConversationsCommand};
        for (WORD command : commands) {
            before = Seconds();
            ok = Ask(program.main, WM_COMMAND, MAKEWPARAM(command, 0), 0, result, kStepLimitMs);
            PaintNow(program);
            PrintStep(command == kShowConversationCommand ? conversation.show : conversation.back,
                      Seconds() - before, ok);
            if (StatusText(program, text)) {
                std::printf("status: ");
                PrintText(text);
                std::printf("\n");
            }
        }
    }

    // Typing in the search box: a rare term, a common word, a field, a date and an exclusion.
    HWND box = GetDlgItem(program.main, kSearchBoxId);
    if (box) {
        struct {
            const char* what;
            const wchar_t* text;
        } queries[] = {
            {"type #987654", L"#987654"},
            {"type good", L"good"},
            {"type from:alice", L"from:alice"},
            {"type date:2013-06", L"date:2013-06"},
            {"type -ok", L"-ok"},
        };
        double all[4 * kMaxKeys];
        int allCount = 0;
        for (const auto& query : queries)
            TypeQuery(program, box, query.what, query.text, all, allCount);
        PrintStep("typing, every key, median", Percentile(all, allCount, 0.5), true);
        PrintStep("typing, every key, 95th pct", Percentile(all, allCount, 0.95), true);
        before = Seconds();
        ok = Ask(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), result, kStepLimitMs);
        PaintNow(program);
        PrintStep("search box emptied", Seconds() - before, ok);
    } else {
        std::printf("no search box\n");
    }

    PrintWidths(program);
    TimeCommand(program, "auto-fit column widths", kAutoSizeCommand);
    PrintWidths(program);
    TimeCommand(program, "select all", kSelectAllCommand);
    std::printf("selected: %d\n", SelectedCount(program));
    TimeCommand(program, "deselect all", kDeselectAllCommand);
    std::printf("selected: %d\n", SelectedCount(program));
    TimeCommand(program, "grid lines on", kGridLinesCommand);
    TimeCommand(program, "grid lines off", kGridLinesCommand);

    before = Seconds();
    ok = SelectEvery(program, kSelectionStep);
    std::printf("(set-up: 1 row in %d selected in %.1f s, %d rows)\n", kSelectionStep, Seconds() - before,
                SelectedCount(program));
    if (ok) {
        before = Seconds();
        bool clicked = ClickColumn(program, 3, 0);
        if (clicked)
            PaintNow(program);
        PrintStep("click, 1 row in 10 selected", Seconds() - before, clicked);
        before = Seconds();
        clicked = ClickColumn(program, 3, 1);
        if (clicked)
            PaintNow(program);
        PrintStep("again, 1 row in 10 selected", Seconds() - before, clicked);
        std::printf("selected: %d\n", SelectedCount(program));
        TimeCommand(program, "copy, 1 row in 10 selected", kCopyCommand);
        TimeCommand(program, "deselect all, 1 in 10", kDeselectAllCommand);
        std::printf("selected: %d\n", SelectedCount(program));
    }

    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(program.process, &counters, sizeof(counters)))
        std::printf("%-28s %8.1f MiB\n", "peak working set", counters.PeakWorkingSetSize / (1024.0 * 1024.0));

    before = Seconds();
    PostMessageW(program.main, WM_CLOSE, 0, 0);
    ok = WaitForSingleObject(program.process, kStepLimitMs) == WAIT_OBJECT_0;
    PrintStep("close to exit", Seconds() - before, ok);
    PrintStep("whole run", Seconds() - start, ok);
    DWORD code = 0;
    GetExitCodeProcess(program.process, &code);
    CloseHandle(program.process);
    return ok && code == 0 ? 0 : 1;
}
