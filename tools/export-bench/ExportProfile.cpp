// Where the time of a command-line export goes: the same steps as the program's export, each
// timed on its own over one profile folder.
//   export_profile <profile folder> <output folder>
// Prints: the readers alone, the load into the list (adds the UTF-8 conversion and the string
// pool), the cell texts of every row column by column (the time texts among them), and the whole
// tab and XML files as the program writes them.
#include <windows.h>

#include <cstdio>
#include <string>

#include "export/ExportFormat.h"
#include "export/SaveItems.h"
#include "logs/LogListView.h"
#include "logs/LogLoader.h"
#include "logs/StringPool.h"
#include "settings/Options.h"
#include "tools/BenchClock.h"
// Last: it bans the unbounded copies that the system headers still declare.
#include "common/BoundedText.h"

namespace {

void PrintPhase(const char* what, double seconds) {
    std::printf("  %-34s %8.3f s\n", what, seconds);
}

struct CountingSink : LogSink {
    int ReceiveItem(const LogItem&) override { return ++count; }
    int count = 0;
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: export_profile <profile folder> <output folder>\n");
        return 2;
    }
    static Options options;
    CopyText(options.logsFolder, argv[1]);
    SetProgramOptions(&options);

    CountingSink counter;
    double start = Seconds();
    LoadFolder(counter, options.logsFolder);
    double readSeconds = Seconds() - start;

    int result = 0;
    {
        LogListView list;
        list.InitializeLogList(nullptr, 0);
        start = Seconds();
        list.LoadItems();
        double loadSeconds = Seconds() - start;
        std::printf("%d items read, %d kept, %d distinct texts\n", counter.count, list.itemCount,
                    StringPool::Count());
        PrintPhase("read (SQLite and readers)", readSeconds);
        PrintPhase("load (+ UTF-8 and string pool)", loadSeconds);

        static wchar_t buffer[kTextBufferSize];
        double cellsTotal = 0;
        for (int column = 0; column < list.columnCount; column++) {
            long long characters = 0;
            start = Seconds();
            for (int i = 0; i < list.itemCount; i++)
                characters +=
                    static_cast<long long>(std::wcslen(list.GetItemAt(i)->GetCellText(column, buffer)));
            double seconds = Seconds() - start;
            cellsTotal += seconds;
            char label[80];
            std::snprintf(label, sizeof(label), "cells of column %d (%lld chars)", column, characters);
            PrintPhase(label, seconds);
        }
        PrintPhase("cells, all columns", cellsTotal);

        struct Output {
            const char* what;
            int format;
            const wchar_t* name;
        } outputs[] = {{"whole /stab file", TabDelimited, L"profile.tab"},
                       {"whole /sxml file", Xml, L"profile.xml"}};
        for (const Output& output : outputs) {
            std::wstring path = std::wstring(argv[2]) + L"\\" + output.name;
            start = Seconds();
            if (!ExportAllItems(list, output.format, path.c_str()))
                result = 1;
            PrintPhase(output.what, Seconds() - start);
        }
    }
    StringPool::Clear();
    return result;
}
