#include "export/ConversationGroups.h"

#include <algorithm>
#include <cstdlib>

#include "logs/LogItem.h"
#include "logs/ConversationTitle.h"
#include "logs/LogRow.h"
#include "logs/StringPool.h"

namespace {

// One key per row: sorting these puts each conversation's rows together in their given order,
// in one pass over a flat array rather than one list per conversation (a history may hold
// hundreds of thousands of them).
struct KeyedRow {
    uint64_t key;
    int position;
};

// The cast is unchecked: each item handed to the grouping must really be a LogRow.
const LogRow& Row(ReportItem* item) {
    return *static_cast<LogRow*>(item);
}

uint64_t SortKeyOf(const ConversationKey& key) {
    // Bit 32 holds the kind and the low half the text index plus one, so an index of -1 becomes 0.
    // A chat with text 5 gives 100000006 in hex. Chats therefore come after all other
    // conversations, and within a kind the order follows the index, not the alphabet.
    return (static_cast<uint64_t>(key.byChat ? 1 : 0) << 32) | static_cast<uint32_t>(key.text + 1);
}

bool Earlier(const FILETIME& a, const FILETIME& b) {
    return CompareFileTime(&a, &b) < 0;
}

bool IsZero(const FILETIME& time) {
    return time.dwLowDateTime == 0 && time.dwHighDateTime == 0;
}

} // namespace

int32_t FindChatOwner(ItemAt itemAt, const void* context, int count, bool ownFilesOnly) {
    int poolCount = StringPool::Count();
    if (poolCount <= 0)
        return -1;
    int* messages = static_cast<int*>(std::calloc(static_cast<size_t>(poolCount), sizeof(int)));
    if (!messages)
        return -1;
    int32_t owner = -1;
    for (int i = 0; i < count; i++) {
        const LogRow& row = Row(itemAt(context, i));
        if (row.actionType != ChatMessage || row.userName < 0 || row.userName >= poolCount ||
            (ownFilesOnly && row.sourceKind == ExportArchive))
            continue;
        if (++messages[row.userName] > (owner >= 0 ? messages[owner] : 0))
            owner = row.userName;
    }
    std::free(messages);
    return owner;
}

namespace {

ReportItem* GivenItemAt(const void* items, int i) {
    return static_cast<ReportItem* const*>(items)[i];
}

int32_t FindOwner(ReportItem* const* items, int count, bool ownFilesOnly) {
    return FindChatOwner(GivenItemAt, items, count, ownFilesOnly);
}

void NameGroup(ConversationGroup& group, ReportItem* const* items, const int* order,
               const ConversationNaming& naming) {
    NameCandidates found;
    for (int i = 0; i < group.count && found.other < 0; i++)
        ConsiderRow(found, Row(items[order[group.start + i]]), naming, group.key);
    group.displayName = ConversationTitle(naming, group.key, found);
}

} // namespace

bool GroupByConversation(ReportItem* const* items, int count, ConversationGroups& groups,
                         const ConversationNaming* given) {
    groups = ConversationGroups();
    if (count < 0)
        count = 0;
    size_t rowCount = static_cast<size_t>(count);
    KeyedRow* keyed = static_cast<KeyedRow*>(std::malloc((rowCount ? rowCount : 1) * sizeof(KeyedRow)));
    groups.order = static_cast<int*>(std::malloc((rowCount ? rowCount : 1) * sizeof(int)));
    if (!keyed || !groups.order) {
        std::free(keyed);
        FreeConversationGroups(groups);
        return false;
    }
    for (int i = 0; i < count; i++)
        keyed[i] = {SortKeyOf(ConversationOf(Row(items[i]))), i};
    std::sort(keyed, keyed + count, [](const KeyedRow& a, const KeyedRow& b) {
        return a.key != b.key ? a.key < b.key : a.position < b.position;
    });
    int groupCount = 0;
    for (int i = 0; i < count; i++) {
        groups.order[i] = keyed[i].position;
        if (i == 0 || keyed[i].key != keyed[i - 1].key)
            groupCount++;
    }
    std::free(keyed);
    groups.groups = static_cast<ConversationGroup*>(
        std::calloc(static_cast<size_t>(groupCount ? groupCount : 1), sizeof(ConversationGroup)));
    if (!groups.groups) {
        FreeConversationGroups(groups);
        return false;
    }

    // Without an owner from the history, the author of the most chat messages stands for one.
    ConversationNaming naming;
    if (given)
        naming = *given;
    if (naming.owner < 0)
        naming.owner = FindOwner(items, count, false);
    else if (naming.fileOwner < 0)
        naming.fileOwner = FindOwner(items, count, true);
    ConversationGroup* group = nullptr;
    for (int i = 0; i < count; i++) {
        const LogRow& row = Row(items[groups.order[i]]);
        ConversationKey key = ConversationOf(row);
        if (!group || key != group->key) {
            group = &groups.groups[groups.groupCount++];
            *group = ConversationGroup();
            group->key = key;
            group->start = i;
        }
        group->count++;
        // An entry without a time (some record files lack it) says nothing about the span.
        if (IsZero(row.actionTime))
            continue;
        if (IsZero(group->firstTime) || Earlier(row.actionTime, group->firstTime))
            group->firstTime = row.actionTime;
        if (Earlier(group->lastTime, row.actionTime))
            group->lastTime = row.actionTime;
    }
    for (int g = 0; g < groups.groupCount; g++)
        NameGroup(groups.groups[g], items, groups.order, naming);
    return true;
}

// Works on a half-built result too, since free accepts null. The reset makes a second call
// harmless.
void FreeConversationGroups(ConversationGroups& groups) {
    std::free(groups.order);
    std::free(groups.groups);
    groups = ConversationGroups();
}
