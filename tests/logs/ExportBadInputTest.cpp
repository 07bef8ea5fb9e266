// Damaged and unexpected exports: no crash, no hang, and what was read before the damage stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/ExportArchive.h"
#include "tests/support/ExportArchiveWriter.h"
#include "tests/support/RecordingSink.h"

namespace {

// The items read; whole tells whether the reader found the file undamaged.
RecordingSink Load(const std::string& bytes, bool* whole = nullptr) {
    // The file object ends with this call and the bytes may be a temporary of the caller, so the
    // items in the returned sink have to hold their texts themselves.
    MemoryArchiveFile file(bytes);
    RecordingSink sink;
    bool read = ReadExportFile(file, TarOrMessages, sink);
    if (whole)
        *whole = read;
    return sink;
}

// Two conversations with the same six messages each, five chats and one ended call, so an
// undamaged read gives 2 x 6 = 12 items.
std::string History() {
    std::vector<std::string> messages;
    const char* ids[] = {"1", "2", "3", "4", "5"};
    // The id is all that tells these five apart. Under one id they would be exact repeats, which
    // are delivered once per conversation.
    for (const char* id : ids) {
        JsonMessage m;
        m.content = "message";
        m.id = id;
        messages.push_back(MessageJson(m));
    }
    JsonMessage call;
    call.type = "Event/Call";
    call.content = "<partlist type=\"ended\" callId=\"c\"><part><duration>5</duration></part></partlist>";
    messages.push_back(MessageJson(call));
    return ExportJson("8:me", {ConversationJson("8:live:.cid.aa", "A", messages),
                               ConversationJson("19:g@thread.skype", "G", messages)});
}

// Every cut of a small history: each message complete before the cut is delivered, no more.
TEST(ExportBadInput, EveryTruncation) {
    std::string json = History();
    bool read = false;
    size_t whole = Load(json, &read).items.size();
    ASSERT_EQ(whole, 12u);
    EXPECT_TRUE(read);
    size_t previous = 0;
    // Cut 0 is the empty file and the last cut lacks a single byte; both have to be reported as
    // damaged.
    for (size_t cut = 0; cut < json.size(); cut++) {
        RecordingSink sink = Load(json.substr(0, cut), &read);
        EXPECT_FALSE(read) << cut;
        // One more byte may cost at most one item: after 6 items, 5 pass and 4 fail. The test for
        // zero keeps the unsigned subtraction from wrapping to a huge bound.
        EXPECT_GE(sink.items.size(), previous > 0 ? previous - 1 : 0) << cut;
        EXPECT_LE(sink.items.size(), whole) << cut;
        previous = sink.items.size();
        // A chat cut short, such as "mess", fails here. Calls carry no chat text, so they pass by
        // their type.
        for (const RecordedItem& item : sink.items)
            EXPECT_TRUE(item.actionType == IncomingCall || item.chatMessage == "message") << cut;
    }
}

// The item count and the verdict on damage are judged separately. Conversations given as an object
// yield no items yet the file counts as whole, while a lone surrogate marks the file damaged but
// keeps the message before it.
TEST(ExportBadInput, DamagedOrStrangeDocuments) {
    std::string good = History();
    // The middle lies near the border between two conversations of almost equal length, so at
    // least one message survives and at most the first conversation's six.
    std::string firstHalf = good.substr(0, good.size() / 2);
    const struct {
        const char* what;
        std::string bytes;
        size_t atLeast;
        size_t atMost;
        bool whole; // read without damage, whatever its shape
    } cases[] = {
        {"empty", "", 0, 0, false},
        {"garbage after the first half", firstHalf + "}}]]{{[[::,,\"\"\"", 1, 6, false},
        {"a zero byte in the middle", firstHalf + std::string(1, '\0') + good.substr(good.size() / 2), 1, 6,
         false},
        // Whatever its top level holds, a file that is no export object cannot be read as one.
        {"an array at the root", "[" + good + "]", 0, 0, false},
        {"an empty array at the root", "[]", 0, 0, false},
        {"a number at the root", "12345", 0, 0, false},
        {"a text at the root", "\"messages\"", 0, 0, false},
        {"an empty object at the root", "{}", 0, 0, true},
        {"conversations as an object",
         "{\"userId\":\"8:me\",\"conversations\":{\"a\":" +
             ConversationJson("8:a", "A", {MessageJson(JsonMessage())}) + "}}",
         0, 0, true},
        {"MessageList as a text", "{\"conversations\":[{\"id\":\"8:a\",\"MessageList\":\"[{}]\"}]}", 0, 0,
         true},
        {"messages that are not objects", "{\"conversations\":[{\"MessageList\":[1,\"x\",null,[],true]}]}", 0,
         0, true},
        {"every field of another type",
         "{\"userId\":5,\"conversations\":[{\"id\":[],\"displayName\":{},\"MessageList\":[{\"id\":{},"
         "\"from\":[1],"
         "\"content\":{\"a\":1},\"messagetype\":3,\"originalarrivaltime\":false,\"properties\":\"deleted\"}]}"
         "]}",
         1, 1, true},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), 0, 0, false},
        {"deep nesting inside a message",
         "{\"conversations\":[{\"MessageList\":[{\"x\":" + std::string(50000, '[') + "]}]}]}", 0, 0, false},
        {"a lone surrogate escape",
         "{\"conversations\":[{\"MessageList\":[{\"messagetype\":\"Text\",\"content\":\"ok\"},"
         "{\"messagetype\":\"Text\",\"content\":\"\\ud800\"}]}]}",
         1, 1, false},
        {"not JSON at all", std::string(4096, '\xFF'), 0, 0, false},
        {"a tar header and nothing else", TarHeaderBlock("messages.json", 100), 0, 0, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected verdict, so the last check fails if Load does not
        // write it.
        bool whole = !c.whole;
        RecordingSink sink = Load(c.bytes, &whole);
        EXPECT_GE(sink.items.size(), c.atLeast) << c.what;
        EXPECT_LE(sink.items.size(), c.atMost) << c.what;
        EXPECT_EQ(whole, c.whole) << c.what;
    }
}

// C3 announces a two-byte character but 28 does not continue it, FF and FE cannot occur in UTF-8,
// and the name stops after two of three bytes. The reader hands on the same bytes and goes on to
// the next message.
TEST(ExportBadInput, InvalidUtf8IsPassedOnForTheListToReplace) {
    JsonMessage m;
    m.content = "bad \xC3\x28 \xFF\xFE end";
    m.displayName = "\xE4\xBD";
    JsonMessage after;
    after.content = "after";
    after.id = "2";
    RecordingSink sink =
        Load(ExportJson("8:me", {ConversationJson("8:a", "A", {MessageJson(m), MessageJson(after)})}));
    ASSERT_EQ(sink.items.size(), 2u);
    EXPECT_TRUE(sink.items[0].chatMessage == "bad \xC3\x28 \xFF\xFE end");
    EXPECT_TRUE(sink.items[0].displayName == "\xE4\xBD");
    EXPECT_TRUE(sink.items[1].chatMessage == "after");
}

TEST(ExportBadInput, ContentOfSeveralMegabytes) {
    // 6 MiB of text that ends in the start of a tag. It has to stay an ordinary chat message of
    // full length, 6291456 + 9 bytes.
    std::string big(6 * 1024 * 1024, 'a');
    big += "<partlist";
    JsonMessage m;
    m.content = big.c_str();
    JsonMessage call;
    call.type = "Event/Call";
    call.id = "2";
    std::string callContent =
        "<partlist type=\"ended\" callId=\"" + std::string(3 * 1024 * 1024, 'c') + "\">";
    call.content = callContent.c_str();
    JsonMessage file;
    file.type = "RichText/UriObject";
    file.id = "3";
    std::string fileContent =
        "<URIObject><OriginalName v=\"" + std::string(2 * 1024 * 1024, 'n') + "\"/></URIObject>";
    file.content = fileContent.c_str();
    RecordingSink sink = Load(ExportJson(
        "8:me", {ConversationJson("8:a", "A", {MessageJson(m), MessageJson(call), MessageJson(file)})}));
    ASSERT_EQ(sink.items.size(), 3u);
    EXPECT_EQ(sink.items[0].chatMessage.text.size(), big.size());
    EXPECT_EQ(sink.items[1].actionType, IncomingCall);
    // Unlike the chat text, a file name is cut: 2 MiB of it shrink to 1023 bytes, and the file is
    // still delivered.
    EXPECT_EQ(sink.items[2].fileName.text.size(), 1023u);
}

} // namespace
