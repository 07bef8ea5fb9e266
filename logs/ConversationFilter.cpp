#include "logs/ConversationFilter.h"

#include "logs/LogItem.h"
#include "logs/LogRow.h"
#include "logs/StringPool.h"

#include "common/BoundedText.h" // after the system headers, whose unbounded functions it bans

bool ChooseConversationOf(ConversationFilter& filter, const LogRow& row) {
    ConversationKey key = ConversationOf(row);
    if (key.text < 0)
        return false;
    TextBuffer text;
    if (!text.Append(StringPool::GetText(key.text)))
        return false;
    filter.text.Free();
    filter.text = text;
    filter.key = key;
    filter.active = true;
    ConversationName(row, filter.name);
    return true;
}

void ClearConversation(ConversationFilter& filter) {
    filter.active = false;
    filter.key = ConversationKey();
    filter.text.Free();
    filter.name[0] = L'\0';
}

void RebindConversation(ConversationFilter& filter) {
    if (!filter.active)
        return;
    // Interning a text that no entry of this load has appends one string that no row refers to,
    // so the key then matches nothing, as it should.
    filter.key.text = filter.text.text ? StringPool::Intern(filter.text.text) : -1;
}

bool IsInConversation(const ConversationFilter& filter, const LogRow& row) {
    return !filter.active || (filter.key.text >= 0 && ConversationOf(row) == filter.key);
}

void ConversationName(const LogRow& row, wchar_t (&name)[kConversationNameSize]) {
    int32_t index = row.actionType == ChatMessage ? row.chatId : row.userName;
    if (row.actionType != ChatMessage && row.displayName >= 0 && StringPool::GetText(row.displayName)[0])
        index = row.displayName;
    CopyText(name, StringPool::GetText(index));
}
