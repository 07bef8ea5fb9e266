// The window-less export: with an export switch and a file name on the command line, every
// history entry of the logs folder is written to that file and the program ends without a window.
#pragma once

struct ArgumentList;
class MainWindow;

// True when an export switch was found and the export ran (whether or not the file could be
// written); false when there is none and the program goes on to open its window.
bool RunCommandLineExport(const ArgumentList& arguments, MainWindow& window);
