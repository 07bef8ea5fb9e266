// libFuzzer target for the .dbb record scanner: the input is a file's whole content. The buffer
// is exactly the data plus the zero tail the reader guarantees, so AddressSanitizer reports any
// read beyond what a real file buffer holds.
#include <cstdlib>
#include <cstring>

#include "logs/DbbRecordScanner.h"
#include "tests/fuzz/TouchingSink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t* buffer = static_cast<uint8_t*>(malloc(size + kDbbZeroTail));
    if (!buffer)
        return 0;
    if (size)
        memcpy(buffer, data, size);
    memset(buffer + size, 0, kDbbZeroTail);
    TouchingSink sink;
    const SourceKind kinds[] = {CallMemberFile, ChatMsgFile, TransferFile};
    for (SourceKind kind : kinds) {
        // No byte is walked for two records, so the scan's work stays within a small multiple of
        // the buffer's size: anything more is a walk that has become quadratic.
        size_t steps = 0;
        ScanDbbRecords(buffer, size, kind, sink, &steps);
        if (steps > 4 * (size + kDbbZeroTail))
            abort();
    }
    free(buffer);
    return 0;
}
