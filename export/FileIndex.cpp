#include "export/FileIndex.h"

bool QueryFileIndex(HANDLE file, uint64_t& index) {
    using QueryFile = LONG(WINAPI*)(HANDLE, void*, void*, ULONG, int);
    constexpr int kFileInternalInformation = 6;
    static QueryFile query = reinterpret_cast<QueryFile>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
    ULONG_PTR status[2] = {};
    LARGE_INTEGER number = {};
    if (!query || query(file, status, &number, sizeof(number), kFileInternalInformation) < 0 ||
        number.QuadPart == 0)
        return false;
    index = static_cast<uint64_t>(number.QuadPart);
    return true;
}
