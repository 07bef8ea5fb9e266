// The entries of an export grouped by conversation, for the one-file-per-conversation export:
// which entries go into which file, each group's entries in the order they were given, the time
// span of each group and the name it is shown by.
//     ConversationGroups groups;
//     if (GroupByConversation(rows, count, groups)) ... groups.order[groups.groups[g].start + i] ...
//     FreeConversationGroups(groups);
#pragma once

#include <windows.h>

#include <cstdint>

#include "logs/Conversation.h"
#include "logs/ConversationTitle.h"

class ReportItem;

struct ConversationGroup {
    ConversationKey key;
    int start = 0; // the group's first position in ConversationGroups::order
    int count = 0;
    FILETIME firstTime = {}; // the earliest and the latest entry time (UTC), zero for none
    FILETIME lastTime = {};
    // StringPool index of the name the conversation is shown by, -1 for none (ConversationTitle;
    // the owner is the history's own, else the author of the most chat messages).
    int32_t displayName = -1;
};

struct ConversationGroups {
    int* order = nullptr; // indexes into the items given, group after group
    ConversationGroup* groups = nullptr;
    int groupCount = 0;
};

// Groups count rows of the log list (each exactly once, none left out); groups come in the order of their
// keys. False when memory runs out (nothing is then held).
// naming: the history's names and owner (null: none known).
bool GroupByConversation(ReportItem* const* items, int count, ConversationGroups& groups,
                         const ConversationNaming* naming = nullptr);
void FreeConversationGroups(ConversationGroups& groups);

// The author of the most chat messages among count items (itemAt(context, i) gives each): in a
// history of one person's client, its owner. With ownFilesOnly, among the rows of the client's own
// files (an export names its owner itself). -1 for none.
using ItemAt = ReportItem* (*)(const void* context, int index);
int32_t FindChatOwner(ItemAt itemAt, const void* context, int count, bool ownFilesOnly);
