#include "app/MediaSwitch.h"

#include <windows.h>

#include "app/ArgumentList.h"
#include "export/ExportFormat.h"

bool HasMediaSwitch(const ArgumentList& arguments, int pathPosition, int format) {
    if (!IsHtmlFormat(format))
        return false;
    for (int i = 0; i < arguments.count; i++) {
        if (i != pathPosition &&
            CompareStringOrdinal(arguments.GetArgument(i), -1, kMediaSwitch, -1, TRUE) == CSTR_EQUAL)
            return true;
    }
    return false;
}
