// The conversation an entry belongs to, as the conversation filter and the one-file-per-conversation
// export group entries: a chat message by its chat id, a call or a file transfer by the user name
// of the other side (a file of an export archive by the chat it was sent in). Keys compare by
// StringPool index, so two rows are in one conversation exactly when their keys are equal.
#pragma once

#include <cstdint>

class LogRow;

struct ConversationKey {
    bool byChat = false; // true: text is the chat id; false: the user name
    int32_t text = -1;   // StringPool index; -1 for none (an empty text counts as none)
};

ConversationKey ConversationOf(const LogRow& row);

inline bool operator==(const ConversationKey& a, const ConversationKey& b) {
    return a.byChat == b.byChat && a.text == b.text;
}
inline bool operator!=(const ConversationKey& a, const ConversationKey& b) { return !(a == b); }
