#include "app/CommandLineQuery.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "app/ArgumentList.h"
#include "export/WebSite.h"
#include "lang/LanguageFile.h"
#include "logs/LogListView.h"
#include "logs/Query.h"
#include "logs/QueryMatch.h"
#include "res/resource.h"

#include "common/BoundedText.h" // after the system headers, whose unbounded functions it bans

namespace {

constexpr DWORD kMaxQueryFileBytes = 16 * 1024 * 1024; // a query file is a few lines

// The switch's value: the argument after the last one of them, unless that is the last argument.
int ValuePosition(const ArgumentList& arguments, const wchar_t* name) {
    int position = -1;
    for (int i = 0; i + 1 < arguments.count; i++) {
        if (CompareStringOrdinal(arguments.GetArgument(i), -1, name, -1, TRUE) == CSTR_EQUAL)
            position = i + 1;
    }
    return position;
}

bool ReadQueryFile(const wchar_t* path, TextBuffer& text) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || size > kMaxQueryFileBytes) {
        CloseHandle(file);
        SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    char* bytes = static_cast<char*>(std::malloc(size + 1));
    DWORD read = 0;
    bool ok = bytes && ReadFile(file, bytes, size, &read, nullptr) && read == size;
    DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok) {
        std::free(bytes);
        SetLastError(bytes ? error : ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    const char* start = bytes;
    int length = static_cast<int>(read);
    if (length >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0) {
        start += 3;
        length -= 3;
    }
    int units = length > 0 ? MultiByteToWideChar(CP_UTF8, 0, start, length, nullptr, 0) : 0;
    ok = text.Reserve(units + 1);
    if (ok && units > 0)
        units = MultiByteToWideChar(CP_UTF8, 0, start, length, text.text, units);
    if (ok) {
        text.text[units > 0 ? units : 0] = L'\0';
        text.length = units > 0 ? units : 0;
        text.lengthTracked = true;
    }
    std::free(bytes);
    if (!ok)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return ok;
}

} // namespace

QueryArgument ReadQueryArgument(const ArgumentList& arguments, TextBuffer& text) {
    int filePosition = ValuePosition(arguments, kQueryFileSwitch);
    if (filePosition >= 0)
        return ReadQueryFile(arguments.GetArgument(filePosition), text) ? QueryArgument::Given
                                                                        : QueryArgument::Failed;
    int position = ValuePosition(arguments, kQuerySwitch);
    if (position < 0)
        return QueryArgument::None;
    if (!text.Append(arguments.GetArgument(position))) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return QueryArgument::Failed;
    }
    return QueryArgument::Given;
}

bool CheckQueryText(const TextBuffer& text) {
    Query query;
    if (!ParseQuery(text.text ? text.text : L"", text.text ? text.Length() : 0, query))
        return false;
    bool ok = !query.failed;
    if (!ok) {
        wchar_t message[kLabelBufferSize];
        FormatText(message, GetString(IDS_QUERY_DATE_ERROR), query.failedTerm);
        MessageBoxW(nullptr, message, kProgramName, MB_OK | MB_ICONWARNING);
    }
    FreeQuery(query);
    return ok;
}

bool KeepQueryMatches(LogListView& list, const TextBuffer& text, bool inGmt) {
    Query query;
    if (!ParseQuery(text.text ? text.text : L"", text.text ? text.Length() : 0, query))
        return false;
    int count = list.itemCount;
    auto* kept = static_cast<int*>(std::malloc(sizeof(int) * (static_cast<size_t>(count) + 1)));
    int keptCount = 0;
    bool ok = kept && FilterStoredRowsOnce(query, list, inGmt, kept, keptCount) == QueryRun::Done;
    if (ok) {
        // The kept records close up in their load order; they own nothing, so they move bitwise.
        size_t size = static_cast<size_t>(list.recordSize);
        for (int k = 0; k < keptCount; k++) {
            if (kept[k] != k)
                std::memcpy(static_cast<void*>(list.GetItemAt(k)), list.GetItemAt(kept[k]), size);
        }
        list.itemCount = keptCount;
    }
    std::free(kept);
    FreeQuery(query);
    return ok;
}
