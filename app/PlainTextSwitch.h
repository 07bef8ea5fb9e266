// "/plaintext" and "/markup": the chat texts of this run as the client shows them, or as the
// client stores them, whatever the configuration says. Like "/nosaveload" they take no argument
// and count wherever they stand, in any letter case; of the two, the later on the line counts.
// An export follows the choice; the window shows it for the run and leaves the stored option as
// it was, unless the user switches the option in the window.
#pragma once

struct ArgumentList;
struct Options;

constexpr wchar_t kPlainTextSwitch[] = L"/plaintext";
constexpr wchar_t kMarkupSwitch[] = L"/markup";

// 1 for plain text, 0 for the stored markup, -1 when the line asks for neither.
int FindPlainTextChoice(const ArgumentList& arguments);
// Sets showPlainText to the line's choice and keeps the configuration's own value in
// savedPlainText for the save; nothing changes when the line chooses nothing.
void ApplyPlainTextChoice(const ArgumentList& arguments, Options& options);
