#include "app/PlainTextSwitch.h"

#include <windows.h>

#include "app/ArgumentList.h"
#include "settings/Options.h"

namespace {

bool IsSwitch(const wchar_t* argument, const wchar_t* switchText) {
    return CompareStringOrdinal(argument, -1, switchText, -1, TRUE) == CSTR_EQUAL;
}

} // namespace

int FindPlainTextChoice(const ArgumentList& arguments) {
    int choice = -1;
    for (int i = 0; i < arguments.count; i++) {
        const wchar_t* argument = arguments.GetArgument(i);
        if (IsSwitch(argument, kPlainTextSwitch))
            choice = 1;
        else if (IsSwitch(argument, kMarkupSwitch))
            choice = 0;
    }
    return choice;
}

void ApplyPlainTextChoice(const ArgumentList& arguments, Options& options) {
    int choice = FindPlainTextChoice(arguments);
    if (choice < 0)
        return;
    if (options.savedPlainText < 0)
        options.savedPlainText = options.showPlainText;
    options.showPlainText = choice;
}
