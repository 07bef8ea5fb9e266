// The name a conversation is shown by (its file in a split, the status bar while it is shown):
//   1. the name the history gives it (a group's topic, the conversation's display name);
//   2. else the other party's display name, from the first entry of someone other than the owner;
//   3. else, in a one-to-one chat whose id names both sides ("#alice/$bob;..."), the other side's
//      name from the history, or their user name;
//   4. the owner's name only when nothing else names it.
//     ConversationNaming naming = ...; NameCandidates found; for each row: ConsiderRow(...);
//     int32_t title = ConversationTitle(naming, key, found);
#pragma once

#include <cstdint>

#include "logs/Conversation.h"
#include "logs/ConversationNames.h"

class LogRow;

struct ConversationNaming {
    const ConversationNames* names = nullptr;
    int32_t owner = -1; // the owner's user name (pool index), -1 when not known
    // The owner of the client's own files (main.db, .dbb) when the owner above came from another
    // source: a folder may hold a database and the export of another account. -1 for none.
    int32_t fileOwner = -1;
};

// The user name is the owner's, or the owner's of the client's own files.
inline bool IsOwner(const ConversationNaming& naming, int32_t userName) {
    return userName >= 0 && (userName == naming.owner || userName == naming.fileOwner);
}

// Display names seen in a conversation's entries (pool indexes, -1 for none).
struct NameCandidates {
    int32_t other = -1; // the first of someone other than the owner
    int32_t any = -1;   // the first of anyone
};

void ConsiderRow(NameCandidates& found, const LogRow& row, const ConversationNaming& naming,
                 const ConversationKey& key);
// The pool index of the name, -1 for none (the id alone then names it). May add a user name
// taken from a chat id to the StringPool.
int32_t ConversationTitle(const ConversationNaming& naming, const ConversationKey& key,
                          const NameCandidates& found);
// The other side of a one-to-one chat from its id: "#a/$b;hash" names a and b; the one that is
// not the owner (b when the owner is not known). False for other ids (groups, "19:..." threads).
bool OtherSideOfChatId(const wchar_t* chatId, const wchar_t* owner, const wchar_t*& start, int& length);
