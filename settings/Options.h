// The option record: what the user chose, loaded from and saved to the configuration file. The
// main window owns it; rows and the loader read it through the program-wide accessor because a
// stored row is a plain record that cannot carry a pointer to it.
#pragma once

#include <cstdint>

// The logs folder: the longest path the system opens (32,767 units in the "\\?\" form) and the
// terminator. The record is therefore large; it lives on the heap (the main window's) or in
// static storage, not on a small stack.
constexpr int kMaxLogsFolder = 32768;

struct Options {
    int32_t showGridLines = 0;
    int32_t showInfoTip = 1;
    int32_t saveFilterIndex = 0;
    int32_t showTimeInGMT = 0;
    wchar_t logsFolder[kMaxLogsFolder] = {};
    // Consecutive, indexed by ActionType - 1 when a load filters entries.
    int32_t showIncomingCalls = 1;
    int32_t showOutgoingCalls = 1;
    int32_t showChatMessages = 1;
    int32_t showSendFiles = 1;
    int32_t showRecvFiles = 1;
    // Chat texts as the client shows them instead of its stored markup.
    int32_t showPlainText = 0;
    // While "/plaintext" or "/markup" chose showPlainText for this run: the configuration's own
    // value, which a save writes back; -1 otherwise (and once the user switches the option).
    int32_t savedPlainText = -1;
};

// True when entries of the action type (1 to 5) are shown; false for any other type.
bool IsActionTypeShown(const Options& options, int actionType);

// The option record of this run (the main window's), or null before it exists.
Options* GetProgramOptions();
void SetProgramOptions(Options* options);
