#include "app/CommandLineExport.h"

#include <windows.h>

#include "app/ArgumentList.h"
#include "export/ExportFormat.h"
#include "export/SaveItems.h"
#include "settings/ConfigFile.h"
#include "ui/MainWindow.h"
#include "ui/WaitCursor.h"

namespace {

struct ExportSwitch {
    const wchar_t* text;
    ExportFormat format;
};

const ExportSwitch kExportSwitches[] = {
    {L"/stext", Text},
    {L"/stab", TabDelimited},
    {L"/stabular", Tabular},
    {L"/scomma", CommaDelimited},
    {L"/shtml", HtmlHorizontal},
    {L"/sverhtml", HtmlVertical},
    {L"/sxml", Xml},
};

// The format an argument selects, or 0 when it is no export switch.
int FindExportFormat(const wchar_t* argument) {
    for (const ExportSwitch& entry : kExportSwitches) {
        if (CompareStringOrdinal(argument, -1, entry.text, -1, TRUE) == CSTR_EQUAL)
            return entry.format;
    }
    return 0;
}

} // namespace

bool RunCommandLineExport(const ArgumentList& arguments, MainWindow& window) {
    // No list control exists, so no header carries a sort mark.
    window.list.InitializeLogList(nullptr, 0);
    // Any message box of this mode (a file that cannot be written) then has no owner.
    window.window = nullptr;

    int format = 0;
    int pathPosition = -1;
    // The last argument is never a switch: it could only be a switch without its file name.
    for (int i = 0; i + 1 < arguments.count; i++) {
        int found = FindExportFormat(arguments.GetArgument(i));
        if (found) {
            format = found;
            pathPosition = i + 1;
        }
    }
    if (!format)
        return false;

    LoadSaveSettings(window, false);

    ShowWaitCursor();
    window.list.itemCount = 0;
    window.list.LoadItems();
    RestoreCursor();

    ExportAllItems(window.list, format, arguments.GetArgument(pathPosition));
    window.list.ReleaseItems();
    return true;
}
