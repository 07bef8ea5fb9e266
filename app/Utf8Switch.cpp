#include "app/Utf8Switch.h"

#include <windows.h>

#include "app/ArgumentList.h"
#include "export/ExportFormat.h"

static const wchar_t kUtf8Switch[] = L"/utf8";

bool IsUtf8Switch(const wchar_t* argument) {
    return CompareStringOrdinal(argument, -1, kUtf8Switch, -1, TRUE) == CSTR_EQUAL;
}

int ApplyUtf8Switch(const ArgumentList& arguments, int format) {
    if (format == CommaDelimited && arguments.FindArgument(kUtf8Switch) >= 0)
        return CommaDelimitedUtf8;
    return format;
}
