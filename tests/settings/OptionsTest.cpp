/*
 * Checks that IsActionTypeShown ties each action type from 1 to 5 to one show field of Options,
 * and reports numbers outside that range as not shown.
 */
#include "settings/Options.h"

#include <gtest/gtest.h>

TEST(Options, ActionTypeSelectsItsOwnShowField) {
    struct {
        int32_t Options::*field;
        int actionType;
    } cases[] = {
        {&Options::showIncomingCalls, 1}, {&Options::showOutgoingCalls, 2}, {&Options::showChatMessages, 3},
        {&Options::showSendFiles, 4},     {&Options::showRecvFiles, 5},
    };
    for (const auto& c : cases) {
        // A fresh Options each round keeps the other four fields at their defaults, which must
        // count as shown.
        Options options;
        options.*c.field = 0;
        for (int type = 1; type <= 5; ++type)
            EXPECT_EQ(type != c.actionType, IsActionTypeShown(options, type)) << type;
    }
    Options options;
    for (int type : {0, 6, -1, 100})
        EXPECT_FALSE(IsActionTypeShown(options, type)) << type;
}
