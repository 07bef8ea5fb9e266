// The window-less export: with an export switch and a file name on the command line, every
// history entry of the logs folder is written to that file and the program ends without a window.
#pragma once

struct ArgumentList;
class MainWindow;

// What RunCommandLineExport returns when the arguments hold no export switch: the program goes on
// to open its window.
constexpr int kNoCommandLineExport = -1;
// Beside an export switch: its file name is a folder that gets one file per conversation.
constexpr wchar_t kSplitSwitch[] = L"/split";
// The exit codes of an export that ran.
constexpr int kExitExportWritten = 0;
constexpr int kExitExportFailed = 2; // refused, or the file could not be created, written or closed
constexpr int kExitSourcesUnreadable = 3; // written, but some history could not be read

// Runs the export when the arguments hold an export switch and returns the program's exit code;
// kNoCommandLineExport when there is none. Every failure has shown its error box (no owner).
int RunCommandLineExport(const ArgumentList& arguments, MainWindow& window);
