#include "logs/Conversation.h"

#include "logs/LogItem.h"
#include "logs/LogRow.h"
#include "logs/StringPool.h"

// The pool keeps an empty text apart from a missing one, but a reader may give either for the
// same absent field: both mean "no conversation named".
static int32_t NamedText(int32_t index) {
    if (index < 0 || StringPool::GetText(index)[0] == 0)
        return -1;
    return index;
}

ConversationKey ConversationOf(const LogRow& row) {
    ConversationKey key;
    key.byChat = row.actionType == ChatMessage;
    key.text = NamedText(key.byChat ? row.chatId : row.userName);
    return key;
}
