// Prints how long the readers take to load a logs folder (main.db or .dbb files) and what they
// delivered, with a sink that only counts. For profiles from tools/make-demo-profile.py:
//     wine reader_bench.exe Z:\tmp\bench-profile
#include <windows.h>
#include <psapi.h>

#include <cstdio>

#include "logs/LogLoader.h"

namespace {

// Counts the items by action type, using the type's value as the index.
class CountingSink : public LogSink {
  public:
    int ReceiveItem(const LogItem& item) override {
        // A type outside 0 to ReceiveFile goes to slot 0, printed as unknown, so the index stays
        // inside the array.
        int type = item.actionType >= 0 && item.actionType <= ReceiveFile ? item.actionType : 0;
        ++counts[type];
        return 1;
    }
    long counts[ReceiveFile + 1] = {};
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: reader_bench <logs folder> [runs]\n");
        return 2;
    }
    // Text that is not a number gives 0 here, so no run takes place and the exit code is still 0.
    int runs = argc > 2 ? _wtoi(argv[2]) : 3;
    for (int run = 1; run <= runs; ++run) {
        // A new sink for each run, so the counts start at zero again.
        CountingSink sink;
        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        LoadFolder(sink, argv[1]);
        QueryPerformanceCounter(&end);
        // Ticks divided by ticks per second, in milliseconds: 25,000,000 ticks at 10,000,000 per
        // second are 2500 ms.
        double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                    static_cast<double>(frequency.QuadPart);
        PROCESS_MEMORY_COUNTERS memory = {};
        memory.cb = sizeof memory;
        // The peak belongs to the whole process and never falls, so a later run shows at least the
        // peak of the runs before it.
        GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
        long total = 0;
        for (long count : sink.counts)
            total += count;
        printf("run %d: %ld items in %.0f ms (incoming %ld, outgoing %ld, unknown %ld, chat %ld, send %ld, "
               "receive %ld), locked files %d, peak working set %lu KB\n",
               run, total, ms, sink.counts[IncomingCall], sink.counts[OutgoingCall], sink.counts[0],
               sink.counts[ChatMessage], sink.counts[SendFile], sink.counts[ReceiveFile],
               sink.lockedFileCount, static_cast<unsigned long>(memory.PeakWorkingSetSize / 1024));
    }
    return 0;
}
