#include "settings/Options.h"

#include <cstddef>

// A load filters entries by indexing the five show fields with the action type, so they must stay
// side by side in the order of the action types.
static_assert(offsetof(Options, showOutgoingCalls) == offsetof(Options, showIncomingCalls) + 4, "");
static_assert(offsetof(Options, showChatMessages) == offsetof(Options, showIncomingCalls) + 8, "");
static_assert(offsetof(Options, showSendFiles) == offsetof(Options, showIncomingCalls) + 12, "");
static_assert(offsetof(Options, showRecvFiles) == offsetof(Options, showIncomingCalls) + 16, "");

bool IsActionTypeShown(const Options& options, int actionType) {
    static int32_t Options::*const kShowFields[] = {
        &Options::showIncomingCalls, &Options::showOutgoingCalls, &Options::showChatMessages,
        &Options::showSendFiles,     &Options::showRecvFiles,
    };
    constexpr int kShowFieldCount = sizeof(kShowFields) / sizeof(kShowFields[0]);
    if (actionType < 1 || actionType > kShowFieldCount)
        return false;
    return options.*kShowFields[actionType - 1] != 0;
}

// A stored row is a plain record copied bitwise and cannot carry a pointer to the options, yet its
// cell texts depend on them (local time or GMT); the main window's record is therefore reachable
// from anywhere for as long as the main window object lives.
static Options* programOptions;

Options* GetProgramOptions() {
    return programOptions;
}

void SetProgramOptions(Options* options) {
    programOptions = options;
}
