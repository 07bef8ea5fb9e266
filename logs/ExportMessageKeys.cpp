#include "logs/ExportMessageKeys.h"

#include <cstdlib>
#include <cstring>

#include "logs/ExportEntries.h"

namespace {

constexpr uint64_t kTextId = 1ull << 63; // the id is an offset of its text, not a number
constexpr size_t kFirstSlots = 1024;
constexpr size_t kMaxNumericDigits = 18;

struct Key {
    uint32_t conversation; // offset of the conversation id's text
    int32_t store;
    uint64_t id;
};

// Program-wide, see the header.
struct KeyState {
    ByteBuffer texts;
    Key* keys = nullptr;
    size_t count = 0;
    size_t capacity = 0;
    uint32_t* slots = nullptr; // open addressing over keys, 0 empty, else index + 1
    size_t slotCount = 0;
    // The conversation ids seen last: messages come conversation by conversation.
    uint32_t lastConversation = kNoText;

    ~KeyState() { Clear(); }
    void Clear() {
        free(texts.data);
        texts.data = nullptr;
        texts.length = texts.capacity = 0;
        free(keys);
        keys = nullptr;
        count = capacity = 0;
        free(slots);
        slots = nullptr;
        slotCount = 0;
        lastConversation = kNoText;
    }
};

KeyState state;

uint32_t HashText(const char* text) {
    uint32_t hash = 0x811C9DC5u;
    for (; *text; text++)
        hash = (hash ^ static_cast<unsigned char>(*text)) * 0x01000193u;
    return hash;
}

uint32_t HashKey(uint32_t conversationHash, uint64_t id, const char* idText) {
    uint32_t hash = conversationHash ^ (idText ? HashText(idText) : static_cast<uint32_t>(id) * 0x9E3779B1u ^
                                                                        static_cast<uint32_t>(id >> 32));
    return hash * 0x85EBCA6Bu;
}

uint32_t StoreText(const char* text) {
    size_t length = TextLength(text);
    if (state.texts.length + length + 1 >= kNoText || !state.texts.Reserve(length + 1))
        return kNoText;
    auto offset = static_cast<uint32_t>(state.texts.length);
    CopyBytes(state.texts.data + offset, text, length + 1);
    state.texts.length += length + 1;
    return offset;
}

const char* TextAt(uint32_t offset) {
    return state.texts.data + offset;
}

bool NumericId(const char* text, uint64_t& id) {
    id = 0;
    size_t digits = 0;
    for (; text[digits]; digits++) {
        if (text[digits] < '0' || text[digits] > '9' || digits == kMaxNumericDigits)
            return false;
        id = id * 10 + static_cast<uint64_t>(text[digits] - '0');
    }
    // "0123" and "123" are different texts.
    return digits > 0 && (digits == 1 || text[0] != '0');
}

bool SameKey(const Key& key, const char* conversationId, uint64_t id, const char* idText) {
    if (strcmp(TextAt(key.conversation), conversationId) != 0)
        return false;
    if (!idText)
        return key.id == id;
    return (key.id & kTextId) && strcmp(TextAt(static_cast<uint32_t>(key.id)), idText) == 0;
}

bool GrowSlots() {
    if ((state.count + 1) * 2 <= state.slotCount)
        return true;
    size_t count = state.slotCount ? state.slotCount * 2 : kFirstSlots;
    auto* slots = static_cast<uint32_t*>(calloc(count, sizeof(uint32_t)));
    if (!slots)
        return false;
    for (size_t i = 0; i < state.count; i++) {
        const Key& key = state.keys[i];
        bool text = (key.id & kTextId) != 0;
        uint32_t hash = HashKey(HashText(TextAt(key.conversation)), key.id,
                                text ? TextAt(static_cast<uint32_t>(key.id)) : nullptr);
        size_t slot = hash & (count - 1);
        while (slots[slot])
            slot = (slot + 1) & (count - 1);
        slots[slot] = static_cast<uint32_t>(i + 1);
    }
    free(state.slots);
    state.slots = slots;
    state.slotCount = count;
    return true;
}

} // namespace

void ExportMessageKeys::Clear() {
    state.Clear();
}

bool ExportMessageKeys::HeldByOtherStore(int32_t store, const char* conversationId, const char* messageId) {
    if (!conversationId || !messageId || !*messageId)
        return false;
    uint64_t id;
    const char* idText = NumericId(messageId, id) ? nullptr : messageId;
    // When memory runs out the message is kept: a repeat shown is better than a message lost.
    if (!GrowSlots())
        return false;
    uint32_t hash = HashKey(HashText(conversationId), id, idText);
    size_t mask = state.slotCount - 1;
    size_t slot = hash & mask;
    for (; state.slots[slot]; slot = (slot + 1) & mask) {
        const Key& key = state.keys[state.slots[slot] - 1];
        if (SameKey(key, conversationId, id, idText))
            return key.store != store;
    }
    if (state.count >= 0x7FFFFFFFu || state.count == state.capacity) {
        size_t capacity = state.capacity ? state.capacity * 2 : kFirstSlots;
        void* grown = state.count < 0x7FFFFFFFu ? realloc(state.keys, capacity * sizeof(Key)) : nullptr;
        if (!grown)
            return false;
        state.keys = static_cast<Key*>(grown);
        state.capacity = capacity;
    }
    uint32_t conversation = state.lastConversation;
    if (conversation == kNoText || strcmp(TextAt(conversation), conversationId) != 0)
        conversation = StoreText(conversationId);
    if (conversation == kNoText)
        return false;
    state.lastConversation = conversation;
    Key key = {conversation, store, id};
    if (idText) {
        uint32_t text = StoreText(idText);
        if (text == kNoText)
            return false;
        key.id = kTextId | text;
    }
    state.keys[state.count] = key;
    state.slots[slot] = static_cast<uint32_t>(++state.count);
    return false;
}
