#include "app/CommandLineExport.h"

#include <windows.h>

#include "app/ArgumentList.h"
#include "app/CommandLineQuery.h"
#include "app/MediaSwitch.h"
#include "app/PlainTextSwitch.h"
#include "app/Utf8Switch.h"
#include "common/StringList.h"
#include "common/TextBuffer.h"
#include "export/ExportFormat.h"
#include "export/ExportPathError.h"
#include "export/HistorySourceFile.h"
#include "export/MediaExport.h"
#include "export/SaveItems.h"
#include "export/SplitExport.h"
#include "export/WebSite.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "settings/ConfigFile.h"
#include "ui/ErrorMessage.h"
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

// The program's switches that are not export switches.
const wchar_t* const kOtherSwitches[] = {L"/logsfolder", L"/nosaveload", L"/savelangfile", L"/deleteregkey",
                                         kSplitSwitch, kPlainTextSwitch, kMarkupSwitch, kUtf8Switch,
                                         kQuerySwitch, kQueryFileSwitch, kMediaSwitch};

bool IsSwitch(const wchar_t* argument, const wchar_t* switchText) {
    return CompareStringOrdinal(argument, -1, switchText, -1, TRUE) == CSTR_EQUAL;
}

// "/split" anywhere but in the file name's place: the export's file name is then a folder.
bool HasSplitSwitch(const ArgumentList& arguments, int pathPosition) {
    for (int i = 0; i < arguments.count; i++) {
        if (i != pathPosition && IsSwitch(arguments.GetArgument(i), kSplitSwitch))
            return true;
    }
    return false;
}

// The format an argument selects, or 0 when it is no export switch.
int FindExportFormat(const wchar_t* argument) {
    for (const ExportSwitch& entry : kExportSwitches) {
        if (IsSwitch(argument, entry.text))
            return entry.format;
    }
    return 0;
}

bool IsProgramSwitch(const wchar_t* argument) {
    for (const wchar_t* other : kOtherSwitches) {
        if (IsSwitch(argument, other))
            return true;
    }
    return FindExportFormat(argument) != 0;
}

// "/query" or "/queryfile" as the last argument, or followed by another switch, has no text: the
// export would otherwise keep every entry the user meant to narrow.
bool HasQueryWithoutText(const ArgumentList& arguments) {
    for (int i = 0; i < arguments.count; i++) {
        const wchar_t* argument = arguments.GetArgument(i);
        if (!IsSwitch(argument, kQuerySwitch) && !IsSwitch(argument, kQueryFileSwitch))
            continue;
        if (i + 1 >= arguments.count || IsProgramSwitch(arguments.GetArgument(i + 1)))
            return true;
    }
    return false;
}

// One warning for the whole load: the text, then each source on its own line.
void ShowUnreadableSources(const StringList& sources) {
    TextBuffer text;
    bool ok = text.Append(GetString(IDS_UNREADABLE_SOURCES));
    for (int i = 0; i < sources.count && ok; i++)
        ok = text.Append(L"\r\n") && text.Append(sources.Get(i));
    MessageBoxW(nullptr, text.text ? text.text : L"", kProgramName, MB_OK | MB_ICONWARNING);
    text.Free();
}

} // namespace

int RunCommandLineExport(const ArgumentList& arguments, MainWindow& window) {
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
        return kNoCommandLineExport;
    format = ApplyUtf8Switch(arguments, format);

    const wchar_t* path = arguments.GetArgument(pathPosition);
    // A forgotten file name: the next switch is no file to write (it would be created at the
    // root of the current drive).
    if (IsProgramSwitch(path)) {
        ShowErrorMessage(ERROR_BAD_ARGUMENTS, nullptr);
        return kExitExportFailed;
    }

    LoadSaveSettings(window, false);
    // The settings applied the line's "/plaintext" or "/markup" when these are the program's
    // arguments; the export follows the line it was given.
    if (window.options)
        ApplyPlainTextChoice(arguments, *window.options);
    // Writing over a file that the load reads would destroy the client's history.
    if (IsHistorySourceFile(path, window.options ? window.options->logsFolder : L"")) {
        PathError error;
        SetHistorySourceError(error, path);
        ShowPathErrorMessage(error, nullptr);
        return kExitExportFailed;
    }

    // A query that cannot be read, or names a date that is none, writes nothing.
    if (HasQueryWithoutText(arguments)) {
        ShowErrorMessage(ERROR_BAD_ARGUMENTS, nullptr);
        return kExitExportFailed;
    }
    TextBuffer queryText;
    QueryArgument query = ReadQueryArgument(arguments, queryText);
    if (query == QueryArgument::Failed) {
        ShowErrorMessage(GetLastError(), nullptr);
        queryText.Free();
        return kExitExportFailed;
    }
    if (query == QueryArgument::Given && !CheckQueryText(queryText)) {
        queryText.Free();
        return kExitExportFailed;
    }

    StringList unreadable;
    window.list.sink.unreadableSources = &unreadable;
    ShowWaitCursor();
    window.list.itemCount = 0;
    window.list.LoadItems();
    RestoreCursor();
    window.list.sink.unreadableSources = nullptr;
    // Every reader counts what it could not read; not every one names it.
    bool complete = window.list.sink.lockedFileCount == 0;
    if (query == QueryArgument::Given &&
        !KeepQueryMatches(window.list, queryText, window.options && window.options->showTimeInGMT)) {
        queryText.Free();
        window.list.ReleaseItems();
        ShowErrorMessage(ERROR_NOT_ENOUGH_MEMORY, nullptr);
        return kExitExportFailed;
    }
    queryText.Free();

    // What could be read is written; then the sources that could not be read are named.
    const wchar_t* logsFolder = window.options ? window.options->logsFolder : L"";
    bool withMedia = HasMediaSwitch(arguments, pathPosition, format);
    int written = HasSplitSwitch(arguments, pathPosition)
                      ? ExportAllItemsByConversation(window.list, format, path, logsFolder, withMedia)
                  : withMedia ? ExportAllItemsWithMedia(window.list, format, path, logsFolder)
                              : ExportAllItems(window.list, format, path);
    window.list.ReleaseItems();
    if (!complete)
        ShowUnreadableSources(unreadable);
    unreadable.Clear();
    if (!written)
        return kExitExportFailed;
    return complete ? kExitExportWritten : kExitSourcesUnreadable;
}
