#include "logs/ConversationTitle.h"

#include <cwchar>

#include "logs/LogItem.h"
#include "logs/LogRow.h"
#include "logs/StringPool.h"

namespace {

bool HasText(int32_t index) {
    return index >= 0 && StringPool::GetText(index)[0] != 0;
}

bool Equal(const wchar_t* text, int length, const wchar_t* other) {
    return other && static_cast<int>(std::wcslen(other)) == length && std::wcsncmp(text, other, length) == 0;
}

} // namespace

void ConsiderRow(NameCandidates& found, const LogRow& row, const ConversationNaming& naming,
                 const ConversationKey& key) {
    if (found.other >= 0 || !HasText(row.displayName))
        return;
    if (found.any < 0)
        found.any = row.displayName;
    // A call's or a transfer's user name is always the other side's.
    if (!key.byChat || !IsOwner(naming, row.userName))
        found.other = row.displayName;
}

bool OtherSideOfChatId(const wchar_t* chatId, const wchar_t* owner, const wchar_t*& start, int& length) {
    if (!chatId || chatId[0] != L'#')
        return false;
    const wchar_t* slash = std::wcschr(chatId, L'/');
    if (!slash || slash[1] != L'$')
        return false;
    const wchar_t* second = slash + 2;
    const wchar_t* end = std::wcschr(second, L';');
    if (!end)
        return false;
    int firstLength = static_cast<int>(slash - (chatId + 1));
    int secondLength = static_cast<int>(end - second);
    // "$*T" and the like stand for no person: a group started by the first.
    if (firstLength <= 0 || secondLength <= 0 || second[0] == L'*')
        return false;
    if (Equal(second, secondLength, owner)) {
        start = chatId + 1;
        length = firstLength;
    } else {
        start = second;
        length = secondLength;
    }
    return true;
}

int32_t ConversationTitle(const ConversationNaming& naming, const ConversationKey& key,
                          const NameCandidates& found) {
    int32_t given = naming.names ? FindConversationName(*naming.names, key.text) : -1;
    if (HasText(given))
        return given;
    if (found.other >= 0)
        return found.other;
    const wchar_t* other = nullptr;
    int length = 0;
    // Only the client's own files name chats "#a/$b;...", so their owner is the one to leave out.
    int32_t idOwner = naming.fileOwner >= 0 ? naming.fileOwner : naming.owner;
    const wchar_t* ownerText = idOwner >= 0 ? StringPool::GetText(idOwner) : nullptr;
    if (key.byChat && key.text >= 0 && OtherSideOfChatId(StringPool::GetText(key.text), ownerText, other, length)) {
        int32_t user = StringPool::Intern(other, length);
        int32_t named = naming.names ? FindConversationName(*naming.names, user) : -1;
        if (HasText(named))
            return named;
        if (user >= 0 && !Equal(other, length, ownerText))
            return user;
    }
    return found.any;
}
