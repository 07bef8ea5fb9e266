// The entries of a messages.json: chat messages, calls per call id, files, skipped messages, the
// owner rule, and the variations that exports are known to have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/ExportArchive.h"
#include "tests/support/ExportArchiveWriter.h"
#include "tests/support/RecordingSink.h"

namespace {

// The userId of most exports below. Whether a call or file counts as outgoing or incoming depends
// on whether its sender is this identity.
constexpr const char* kOwner = "8:live:.cid.0a1b2c3d";
// Serves both as a sender and as the id of the one-to-one conversation with that sender, which is
// why the same identity appears as user and as chat in the expected lines.
constexpr const char* kAlice = "8:live:.cid.9f8e7d";
// The 19 prefix makes this a group, so a call in it is listed under the conversation and not under
// a person.
constexpr const char* kGroup = "19:0123abcd@thread.skype";
// 2024-01-01 09:00:00 UTC and a minute later.
constexpr uint32_t kNine = 1704099600;

// Returns the items alone. The reader's verdict on damage is dropped, so the tests of this file do
// not notice when an export is reported as damaged.
RecordingSink Load(const std::string& json) {
    MemoryArchiveFile file(json);
    RecordingSink sink;
    ReadExportFile(file, TarOrMessages, sink);
    return sink;
}

// One line per item, in the order of delivery, so a single comparison covers the count, the order
// and the fields. A field without a value is left out of its line: no display for a null name, no
// type for an unknown kind, no duration for a missed call.
std::vector<std::string> Described(const RecordingSink& sink) {
    std::vector<std::string> out;
    for (const RecordedItem& item : sink.items)
        out.push_back(Describe(item));
    return out;
}

// A chat message in the one-to-one conversation unless told otherwise. Tests turn it into another
// kind by changing type afterwards. The message points to the texts passed in, so these have to
// live until MessageJson has run.
JsonMessage Chat(const char* from, const char* time, const char* content, const char* conversation = kAlice) {
    JsonMessage m;
    m.type = "RichText";
    m.from = from;
    m.time = time;
    m.content = content;
    m.conversation = conversation;
    // Compares pointers, not texts: "Me" is given when kOwner itself is passed, and the owner's
    // identity without its prefix gets the other name.
    m.displayName = from == kOwner ? "Me" : "Jane Doe";
    return m;
}

// A Chat whose content is a part list. The display name set by Chat does not show up in call
// entries, which carry the name of the conversation.
JsonMessage Call(const char* from, const char* time, const std::string& content,
                 const char* conversation = kAlice) {
    static std::vector<std::string> keep; // the message refers to the text
    keep.push_back(content);
    JsonMessage m = Chat(from, time, keep.back().c_str(), conversation);
    m.type = "Event/Call";
    return m;
}

// An item's id is the position of its message in the file, and skipped messages count too: the
// system message takes 2, so the oldest chat gets 3. Tags and entities inside the text are passed
// on as they stand.
TEST(ExportMessages, ChatMessagesKeepTheirTextAndPosition) {
    // The half second is lost in the described line, which shows whole seconds, so the last check
    // compares the raw time: .5 s is 5000000 steps of 100 ns.
    JsonMessage newest =
        Chat(kAlice, "2024-01-01T09:01:00.5Z", "Hello <ss type=\"smile\">:)</ss> &amp; &lt;b&gt;");
    newest.type = "Text";
    // Produces no item but sits between the two chats, which makes the gap in the numbering
    // visible.
    JsonMessage system = Chat(kAlice, "2024-01-01T09:00:30Z", "<addmember/>");
    system.type = "ThreadActivity/AddMember";
    JsonMessage oldest = Chat(kOwner, "2024-01-01T09:00:00Z", "Hi \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80");
    std::string json = ExportJson(
        kOwner, {ConversationJson(kAlice, "Jane Doe",
                                  {MessageJson(newest), MessageJson(system), MessageJson(oldest)})});
    EXPECT_EQ(
        Described(Load(json)),
        (std::vector<std::string>{
            "id=1 kind=4 type=3 time=1704099660 user=live:.cid.9f8e7d display=Jane Doe "
            "chat=8:live:.cid.9f8e7d "
            "message=Hello <ss type=\"smile\">:)</ss> &amp; &lt;b&gt;",
            "id=3 kind=4 type=3 time=1704099600 user=live:.cid.0a1b2c3d display=Me chat=8:live:.cid.9f8e7d "
            "message=Hi \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80"}));
    // The fraction of a second is kept.
    EXPECT_EQ(Load(json).items[0].actionTime, FileTimeOfUnix(kNine + 60) + 5000000);
}

// Each variation has to give exactly one item. In the group cases the chat is still the one-to-one
// id, because the conversationid of a message wins over the id of the conversation around it; that
// id is used when the message has none. A number is accepted for the message id, but a number as
// display name is ignored.
TEST(ExportMessages, KnownVariationsAllLoad) {
    JsonMessage base = Chat(kAlice, "2024-01-01T09:00:00.123Z", "hi");
    const struct {
        const char* what;
        std::string json;
        const char* expected;
    } cases[] = {
        {"one-to-one with threadProperties null",
         ExportJson(kOwner, {ConversationJson(kAlice, "Jane", {MessageJson(base)}, "null")}),
         "id=1 kind=4 type=3 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe chat=8:live:.cid.9f8e7d "
         "message=hi"},
        {"members as a list of strings",
         ExportJson(kOwner,
                    {ConversationJson(
                        kGroup, "Team", {MessageJson(base)},
                        "{\"membercount\":2,\"topic\":\"T\",\"members\":\"[\\\"8:a\\\",\\\"8:b\\\"]\"}")}),
         "id=1 kind=4 type=3 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe chat=8:live:.cid.9f8e7d "
         "message=hi"},
        {"members as objects",
         ExportJson(kOwner, {ConversationJson(
                                kGroup, "Team", {MessageJson(base)},
                                "{\"members\":[{\"MemberMri\":\"8:a\"},{\"MemberMri\":null}],\"x\":{}}")}),
         "id=1 kind=4 type=3 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe chat=8:live:.cid.9f8e7d "
         "message=hi"},
        {"null names",
         [] {
             JsonMessage m = Chat(kOwner, "2024-01-01T09:00:00Z", "mine");
             // Neither the message nor the conversation has a name here, so the line has no
             // display at all.
             m.displayName = nullptr;
             return ExportJson(kOwner, {ConversationJson(kAlice, nullptr, {MessageJson(m)})});
         }(),
         "id=1 kind=4 type=3 time=1704099600 user=live:.cid.0a1b2c3d chat=8:live:.cid.9f8e7d message=mine"},
        {"time without a fraction",
         [] {
             JsonMessage m = Chat(kAlice, "2024-01-01T09:00:00Z", "t");
             return ExportJson(kOwner, {ConversationJson(kAlice, "Jane", {MessageJson(m)})});
         }(),
         "id=1 kind=4 type=3 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe chat=8:live:.cid.9f8e7d "
         "message=t"},
        {"unknown keys of every shape",
         [base]() mutable {
             // The inner "content" is a decoy: a key counts at its own level, so the text has to
             // stay "hi". The lambda changes its own copy of base, which leaves the next case
             // untouched.
             base.extra = ",\"skypeguid\":\"x\",\"nested\":{\"a\":[1,{\"b\":null}],\"content\":\"not "
                          "this\"},\"n\":-1.5e3";
             // An edit time does not hide a message, and neither does a deletetime that lies one
             // level deeper, inside "other".
             base.properties =
                 "{\"urlpreviews\":\"[{}]\",\"edittime\":\"1704099700000\",\"other\":{\"deletetime\":\"1\"}}";
             // Put together by hand because unknown keys have to stand before and after the known
             // ones. The first holds a "conversations" list of its own, which must not be taken
             // for the real one.
             return "{\"unknown\":[{\"conversations\":[]}],\"userId\":" + JsonText(kOwner) +
                    ",\"conversations\":[" + ConversationJson(kAlice, "Jane", {MessageJson(base)}) +
                    "],\"trailer\":true}";
         }(),
         "id=1 kind=4 type=3 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe chat=8:live:.cid.9f8e7d "
         "message=hi"},
        {"an unknown value nested a hundred deep",
         [base]() mutable {
             // A hundred levels are skipped without harm to the message, in contrast to the tens
             // of thousands that count as damage in the bad input tests.
             base.extra = ",\"deep\":" + std::string(100, '[') + std::string(100, ']');
             return ExportJson(kOwner, {ConversationJson(kAlice, "Jane", {MessageJson(base)})});
         }(),
         "id=1 kind=4 type=3 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe chat=8:live:.cid.9f8e7d "
         "message=hi"},
        {"keys in another order, numbers where texts were",
         "{\"conversations\":[{\"MessageList\":[{\"content\":\"late "
         "keys\",\"from\":\"8:bob\",\"messagetype\":\"Text\","
         "\"conversationid\":\"8:bob\",\"id\":1700000000123,\"originalarrivaltime\":\"2024-01-01T09:00:00Z\","
         "\"displayName\":7}],\"displayName\":\"Bob\",\"id\":\"8:bob\"}],\"userId\":\"8:me\"}",
         "id=1 kind=4 type=3 time=1704099600 user=bob chat=8:bob message=late keys"},
        {"a message without conversationid takes the conversation's",
         "{\"conversations\":[{\"id\":\"8:bob\",\"MessageList\":[{\"messagetype\":\"Text\",\"content\":\"c\"}"
         "]}]}",
         "id=1 kind=4 type=3 chat=8:bob message=c"},
        {"unknown type: delivered without a kind",
         [] {
             // The type decides the kind of entry, so an unknown one leaves the kind out, but the
             // text, sender and time still arrive.
             JsonMessage m = Chat(kAlice, "2024-01-01T09:00:00Z", "new thing");
             m.type = "RichText/Sticker2030";
             return ExportJson(kOwner, {ConversationJson(kAlice, "Jane", {MessageJson(m)})});
         }(),
         "id=1 kind=4 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe chat=8:live:.cid.9f8e7d "
         "message=new thing"},
        {"edited message is shown",
         [] {
             // The edit mark stays in the delivered text, like other tags.
             JsonMessage m = Chat(kAlice, "2024-01-01T09:00:00Z", "fixed<e_m ts=\"1\" a=\"x\" t=\"61\"/>");
             m.properties = "{\"edittime\":\"1704099700000\"}";
             return ExportJson(kOwner, {ConversationJson(kAlice, "Jane", {MessageJson(m)})});
         }(),
         "id=1 kind=4 type=3 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe chat=8:live:.cid.9f8e7d "
         "message=fixed<e_m ts=\"1\" a=\"x\" t=\"61\"/>"},
    };
    for (const auto& c : cases) {
        RecordingSink sink = Load(c.json);
        // Stops here on an empty sink, since the next line reads the first item.
        ASSERT_EQ(sink.items.size(), 1u) << c.what;
        EXPECT_EQ(Describe(sink.items[0]), c.expected) << c.what;
    }
}

// A message is left out for its type or for its properties. Deletion is recognised from a text or
// a number, and the server's mark from true or from the text "True". A deleted call or file leaves
// no entry either.
TEST(ExportMessages, SkippedMessages) {
    const struct {
        const char* type;
        // Raw JSON that goes into the message as it is, so "null" means a null value and not a
        // text.
        std::string properties;
        const char* content;
    } cases[] = {
        {"ThreadActivity/AddMember", "null", "<addmember/>"},
        {"ThreadActivity/TopicUpdate", "null", "t"},
        {"EndToEndEncryption/Start", "null", ""},
        {"Poll", "null", "p"},
        {"Notice", "null", "n"},
        {"PopCard", "null", "p"},
        {"Translation", "null", "t"},
        {"RichText/Contacts", "null", "<contacts/>"},
        {"RichText/Location", "null", "<location/>"},
        {"RichText/Media_Card", "null", "<URIObject/>"},
        {"Event/BingBot", "null", "b"},
        {"InviteFreeRelationshipChanged/Initialized", "null", "i"},
        {"RichText", "{\"deletetime\":\"1704099700000\"}", ""},
        {"Text", "{\"deletetime\":1704099700000}", ""},
        {"RichText", "{\"isserversidegenerated\":true}", "dup"},
        {"RichText", "{\"isserversidegenerated\":\"True\"}", "dup"},
        {"Event/Call", "{\"deletetime\":\"1\"}", "<partlist type=\"ended\" callId=\"z\"/>"},
        {"RichText/Media_GenericFile", "{\"deletetime\":\"1\"}", ""},
    };
    for (const auto& c : cases) {
        JsonMessage m = Chat(kAlice, "2024-01-01T09:00:00Z", c.content);
        m.type = c.type;
        m.properties = c.properties;
        // An ordinary message behind the one to be skipped. It shows that reading goes on, and its
        // id of 2 shows that the skipped one was counted.
        JsonMessage kept = Chat(kAlice, "2024-01-01T08:00:00Z", "kept");
        RecordingSink sink =
            Load(ExportJson(kOwner, {ConversationJson(kAlice, "Jane", {MessageJson(m), MessageJson(kept)})}));
        // One item alone would not prove the right one was skipped, so the checks below also look
        // at its id and text.
        ASSERT_EQ(sink.items.size(), 1u) << c.type << " " << c.properties;
        EXPECT_EQ(sink.items[0].id, 2u) << c.type;
        EXPECT_TRUE(sink.items[0].chatMessage == "kept") << c.type;
    }
    // isserversidegenerated false and a deletetime of null or "" keep the message.
    const char* kept[] = {"{\"isserversidegenerated\":false}", "{\"deletetime\":null}",
                          "{\"deletetime\":\"\"}"};
    // The presence of a key is not enough to hide a message; false, null and the empty text all
    // keep it.
    for (const char* properties : kept) {
        JsonMessage m = Chat(kAlice, "2024-01-01T09:00:00Z", "x");
        m.properties = properties;
        EXPECT_EQ(Load(ExportJson(kOwner, {ConversationJson(kAlice, "Jane", {MessageJson(m)})})).items.size(),
                  1u)
            << properties;
    }
}

// A repeat has to match in id and sender. Message b differs from a in its id and c in its sender,
// so both stay although text and time are the same.
TEST(ExportMessages, NoMessageTwiceNoneLost) {
    JsonMessage a = Chat(kAlice, "2024-01-01T09:00:00Z", "same text");
    JsonMessage b = a;
    b.id = "1700000000999"; // another message with the same text and time
    JsonMessage c = a;
    c.from = kOwner; // the same id from someone else
    std::string conversation =
        ConversationJson(kAlice, "Jane", {MessageJson(a), MessageJson(a), MessageJson(b), MessageJson(c)});
    // The same conversation twice, under one id. Repeats are looked for within one entry of the
    // conversations list, so the second entry delivers its messages again, numbered 5 to 8.
    RecordingSink sink = Load(ExportJson(kOwner, {conversation, conversation}));
    std::vector<uint32_t> ids;
    for (const RecordedItem& item : sink.items)
        ids.push_back(item.id);
    // The exact repeat (2) goes; the same message in another conversation does not (5 to 8 minus 6).
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 3, 4, 5, 7, 8}));
}

// The messages of one call id are merged: start time and direction come from the started message,
// the duration from the ended one. As files are newest first, the end is read before the start.
// The entry takes the id of the first message met and comes after the chats of its conversation,
// so in the group case chat 2 precedes call 1. Without a started message, the remaining one
// supplies time and direction.
TEST(ExportMessages, CallsOneEntryPerCallId) {
    const struct {
        const char* what;
        std::vector<JsonMessage> messages; // newest first, as exports keep them
        // Used as the id of the conversation. The user of each call entry is derived from it,
        // whoever started the call.
        const char* conversation;
        // In order of delivery. For the two calls, "b" has its end at position 1 and its start at
        // 09:10, so it comes first with time 1704100200. The call without id stands alone at 2,
        // and "a" follows at 3 although it began earliest.
        std::vector<std::string> expected;
    } cases[] = {
        {"started by the owner, then ended",
         {Call(kAlice, "2024-01-01T09:02:00Z", CallContent("ended", "c1", {"84.82", "83.9"})),
          Call(kOwner, "2024-01-01T09:00:00Z", CallContent("started", "c1", {nullptr}))},
         kAlice,
         {"id=1 kind=4 type=2 time=1704099600 user=live:.cid.9f8e7d display=Jane duration=84"}},
        {"started by the other side",
         {Call(kOwner, "2024-01-01T09:02:00Z", CallContent("ended", "c2", {"5.999"})),
          Call(kAlice, "2024-01-01T09:00:00Z", CallContent("started", "c2", {nullptr}))},
         kAlice,
         {"id=1 kind=4 type=1 time=1704099600 user=live:.cid.9f8e7d display=Jane duration=5"}},
        {"missed",
         {Call(kAlice, "2024-01-01T09:00:30Z", CallContent("missed", "c3", {nullptr})),
          Call(kAlice, "2024-01-01T09:00:00Z", CallContent("started", "c3", {nullptr}))},
         kAlice,
         {"id=1 kind=4 type=1 time=1704099600 user=live:.cid.9f8e7d display=Jane"}},
        {"started only",
         {Call(kOwner, "2024-01-01T09:00:00Z", CallContent("started", "c4", {nullptr}))},
         kAlice,
         {"id=1 kind=4 type=2 time=1704099600 user=live:.cid.9f8e7d display=Jane"}},
        {"group call: the conversation is the party",
         {Call(kAlice, "2024-01-01T09:05:00Z", CallContent("ended", "g1", {"100.5", "300.2", "20"}), kGroup),
          Chat(kAlice, "2024-01-01T09:01:00Z", "in the call", kGroup),
          Call(kAlice, "2024-01-01T09:00:00Z", CallContent("started", "g1", {nullptr}), kGroup)},
         kGroup,
         {"id=2 kind=4 type=3 time=1704099660 user=live:.cid.9f8e7d display=Jane Doe "
          "chat=19:0123abcd@thread.skype "
          "message=in the call",
          "id=1 kind=4 type=1 time=1704099600 user=19:0123abcd@thread.skype display=Jane duration=300"}},
        {"two calls, and one without id",
         {Call(kAlice, "2024-01-01T10:00:00Z", CallContent("ended", "b", {"1"})),
          Call(kAlice, "2024-01-01T09:30:00Z",
               "<partlist type=\"ended\"><part><duration>9</duration></part></partlist>"),
          Call(kOwner, "2024-01-01T09:20:00Z", CallContent("ended", "a", {"2"})),
          Call(kAlice, "2024-01-01T09:10:00Z", CallContent("started", "b", {nullptr})),
          Call(kOwner, "2024-01-01T09:00:00Z", CallContent("started", "a", {nullptr}))},
         kAlice,
         {"id=1 kind=4 type=1 time=1704100200 user=live:.cid.9f8e7d display=Jane duration=1",
          "id=2 kind=4 type=1 time=1704101400 user=live:.cid.9f8e7d display=Jane duration=9",
          "id=3 kind=4 type=2 time=1704099600 user=live:.cid.9f8e7d display=Jane duration=2"}},
        {"the owner's from without prefix",
         {Call("live:.cid.0a1b2c3d", "2024-01-01T09:00:00Z", CallContent("started", "p", {nullptr}))},
         kAlice,
         {"id=1 kind=4 type=2 time=1704099600 user=live:.cid.9f8e7d display=Jane"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        for (const JsonMessage& m : c.messages)
            messages.push_back(MessageJson(m));
        // The conversation is named "Jane" while its messages say "Jane Doe", so the expected
        // lines show which of the two names an entry took.
        RecordingSink sink = Load(ExportJson(kOwner, {ConversationJson(c.conversation, "Jane", messages)}));
        EXPECT_EQ(Described(sink), c.expected) << c.what;
    }
}

// A call id counts within its conversation. If it were global, these two would merge into one
// entry and one of the durations, 3 or 4, would be lost.
TEST(ExportMessages, CallIdsOfDifferentConversationsAreDifferentCalls) {
    JsonMessage one = Call(kAlice, "2024-01-01T09:00:00Z", CallContent("ended", "same", {"3"}));
    // The conversation has to be given here as well, or the message would name the default one as
    // its own.
    JsonMessage two = Call("8:bob", "2024-01-01T09:00:00Z", CallContent("ended", "same", {"4"}), "8:bob");
    RecordingSink sink = Load(ExportJson(kOwner, {ConversationJson(kAlice, "Jane", {MessageJson(one)}),
                                                  ConversationJson("8:bob", "Bob", {MessageJson(two)})}));
    EXPECT_EQ(Described(sink),
              (std::vector<std::string>{
                  "id=1 kind=4 type=1 time=1704099600 user=live:.cid.9f8e7d display=Jane duration=3",
                  "id=2 kind=4 type=1 time=1704099600 user=bob display=Bob duration=4"}));
}

TEST(ExportMessages, FilesOfEachType) {
    const char* uriObject =
        "<URIObject uri=\"https://x/1\" type=\"File.1\" doc_id=\"0-a\"><OriginalName v=\"report.pdf\"/>"
        "<FileSize v=\"447\"/></URIObject>";
    const struct {
        const char* type;
        const char* from;
        const char* content;
        std::vector<std::string> expected;
    } cases[] = {
        {"RichText/Media_GenericFile",
         kOwner,
         uriObject,
         {"id=1 kind=4 type=4 time=1704099600 user=live:.cid.9f8e7d display=Jane chat=8:live:.cid.9f8e7d file=report.pdf size=447"}},
        {"RichText/Media_GenericFile",
         kAlice,
         uriObject,
         {"id=1 kind=4 type=5 time=1704099600 user=live:.cid.9f8e7d display=Jane chat=8:live:.cid.9f8e7d file=report.pdf size=447"}},
        {"RichText/Media_Video",
         kAlice,
         uriObject,
         {"id=1 kind=4 type=5 time=1704099600 user=live:.cid.9f8e7d display=Jane chat=8:live:.cid.9f8e7d file=report.pdf size=447"}},
        {"RichText/Media_AudioMsg",
         kOwner,
         uriObject,
         {"id=1 kind=4 type=4 time=1704099600 user=live:.cid.9f8e7d display=Jane chat=8:live:.cid.9f8e7d file=report.pdf size=447"}},
        {"RichText/Media_CallRecording",
         kAlice,
         uriObject,
         {"id=1 kind=4 type=5 time=1704099600 user=live:.cid.9f8e7d display=Jane chat=8:live:.cid.9f8e7d file=report.pdf size=447"}},
        {"RichText/UriObject",
         kAlice,
         "<URIObject type=\"Picture.1\" uri=\"u\"><meta type=\"photo\" "
         "originalName=\"beach.jpg\"/></URIObject>",
         {"id=1 kind=4 type=5 time=1704099600 user=live:.cid.9f8e7d display=Jane chat=8:live:.cid.9f8e7d file=beach.jpg"}},
        {"RichText/Files",
         "live:.cid.0a1b2c3d",
         "<files alt=\"x\"><file size=\"10\" url=\"u\">a.txt</file><file size=\"20\">b.txt</file></files>",
         {"id=1 kind=4 type=4 time=1704099600 user=live:.cid.9f8e7d display=Jane chat=8:live:.cid.9f8e7d file=a.txt size=10",
          "id=1 kind=4 type=4 time=1704099600 user=live:.cid.9f8e7d display=Jane chat=8:live:.cid.9f8e7d file=b.txt size=20"}},
        {"RichText/Media_GenericFile",
         kAlice,
         "",
         {"id=1 kind=4 type=5 time=1704099600 user=live:.cid.9f8e7d display=Jane chat=8:live:.cid.9f8e7d"}},
    };
    for (const auto& c : cases) {
        JsonMessage m = Chat(c.from, "2024-01-01T09:00:00Z", c.content);
        m.type = c.type;
        RecordingSink sink = Load(ExportJson(kOwner, {ConversationJson(kAlice, "Jane", {MessageJson(m)})}));
        EXPECT_EQ(Described(sink), c.expected) << c.type << " from " << c.from;
    }
}

TEST(ExportMessages, OwnerAndConversationKnownOnlyAfterTheirMessages) {
    // userId after the conversations, the conversation's id and name after its messages.
    JsonMessage call = Call(kOwner, "2024-01-01T09:00:00Z", CallContent("ended", "x", {"60"}));
    JsonMessage file = Chat(kOwner, "2024-01-01T08:00:00Z", "<URIObject><OriginalName v=\"f\"/></URIObject>");
    file.type = "RichText/UriObject";
    std::string json = "{\"conversations\":[{\"MessageList\":[" + MessageJson(call) + "," +
                       MessageJson(file) + "],\"displayName\":\"Jane\",\"id\":" + JsonText(kAlice) +
                       "}],\"userId\":" + JsonText(kOwner) + "}";
    EXPECT_EQ(Described(Load(json)),
              (std::vector<std::string>{
                  "id=1 kind=4 type=2 time=1704099600 user=live:.cid.9f8e7d display=Jane duration=60",
                  "id=2 kind=4 type=4 time=1704096000 user=live:.cid.9f8e7d display=Jane chat=8:live:.cid.9f8e7d file=f"}));
}

} // namespace
