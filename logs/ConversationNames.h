// The names the history itself gives conversations and people (a group's topic, a conversation's
// display name, a contact's name), kept beside the rows rather than in them, by the StringPool
// index of the chat id or user name they belong to. Filled by the load (LogSink hooks), read by
// ConversationTitle.
#pragma once

#include <cstdint>

struct ConversationNames {
    int32_t* slots = nullptr; // pairs of (key + 1, name); a zero key is free
    int slotCount = 0;        // pairs; a power of two, kept at least twice count
    int count = 0;
};

// Keeps the first name given for key; false when memory runs out.
bool SetConversationName(ConversationNames& names, int32_t key, int32_t name);
// The name's pool index, -1 for none.
int32_t FindConversationName(const ConversationNames& names, int32_t key);
void ClearConversationNames(ConversationNames& names);
