// One conversation at a time: while a conversation is chosen, the log list shows only its entries
// (a chat by its chat id, calls and file transfers by the user name of the other side). The
// choice holds the key's text rather than its pool index, because every load clears the pool:
// after a load RebindConversation finds the text's new index, so a reload and the kind filters
// keep the conversation. Nothing of it is stored in the configuration.
#pragma once

#include <cstdint>

#include "common/TextBuffer.h"
#include "logs/Conversation.h"

class LogRow;

constexpr int kConversationNameSize = 128; // the name the status bar gives, cut to fit

struct ConversationFilter {
    bool active = false;
    ConversationKey key; // with the text's pool index in the current load
    TextBuffer text;     // the chat id or the user name the conversation was chosen by
    wchar_t name[kConversationNameSize] = {};
};

// Shows the conversation of row from now on; false (nothing changes) when the row names none:
// a chat message without a chat id, a call or a transfer without a user name.
bool ChooseConversationOf(ConversationFilter& filter, const LogRow& row);
// Back to every conversation.
void ClearConversation(ConversationFilter& filter);
// After a load: the pool index of the chosen text in that load.
void RebindConversation(ConversationFilter& filter);
// True for every entry while no conversation is chosen.
bool IsInConversation(const ConversationFilter& filter, const LogRow& row);
// What the status bar calls the conversation of row: for a call or a transfer the display name of
// the other side when it has one, else the user name; for a chat its chat id, since the display
// names of a chat's entries are those of whoever wrote each message.
void ConversationName(const LogRow& row, wchar_t (&name)[kConversationNameSize]);
