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
    // The client's database names only the other side of a transfer, but an export archive names
    // the chat each file was sent in: grouped by it, a conversation's pictures and files stand
    // with its messages (on its page of a split export, under its filter).
    bool archiveFile = row.sourceKind == ExportArchive &&
                       (row.actionType == SendFile || row.actionType == ReceiveFile) &&
                       NamedText(row.chatId) >= 0;
    key.byChat = row.actionType == ChatMessage || archiveFile;
    key.text = NamedText(key.byChat ? row.chatId : row.userName);
    return key;
}
