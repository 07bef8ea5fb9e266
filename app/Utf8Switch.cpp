#include "app/Utf8Switch.h"

#include "app/ArgumentList.h"
#include "export/ExportFormat.h"

int ApplyUtf8Switch(const ArgumentList& arguments, int format) {
    if (format == CommaDelimited && arguments.FindArgument(kUtf8Switch) >= 0)
        return CommaDelimitedUtf8;
    return format;
}
