// The Teams Free export: HTML and plain messages as chat rows, the objects a message carries as
// file rows, call logs as calls, placeholder senders kept apart, and the bad input it is known for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/ExportArchive.h"
#include "tests/support/ExportArchiveWriter.h"
#include "tests/support/RecordingSink.h"

namespace {

constexpr const char* kOwner = "8:live:.cid.0a1b2c3d";
constexpr const char* kAlice = "8:live:.cid.9f8e7d";
constexpr const char* kGroup = "19:0123abcd@thread.skype";
constexpr const char* kCalls = "48:calllogs";
constexpr uint32_t kNine = 1704099600; // 2024-01-01 09:00:00 UTC

std::vector<std::string> Described(const std::string& json) {
    MemoryArchiveFile file(json);
    RecordingSink sink;
    EXPECT_TRUE(ReadExportFile(file, TarOrMessages, sink));
    std::vector<std::string> out;
    for (const RecordedItem& item : sink.items)
        out.push_back(Describe(item));
    return out;
}

struct Message {
    const char* type;
    const char* from;
    std::string content;
    std::string properties = "null";
    std::string extra;
};

// A byte 1 in a message's texts is written as the JSON escape of a zero, which the texts of the
// message records cannot hold.
std::string WithZeros(std::string json) {
    for (size_t at = json.find("\\u0001"); at != std::string::npos; at = json.find("\\u0001", at))
        json.replace(at, 6, "\\u0000");
    return json;
}

std::string OneConversation(const char* conversation, const std::vector<Message>& list) {
    std::vector<std::string> messages;
    int n = 0;
    for (const Message& message : list) {
        JsonMessage m;
        m.type = message.type;
        m.from = message.from;
        m.content = message.content.c_str();
        m.conversation = conversation;
        m.displayName = nullptr;
        m.time = "2024-01-01T09:00:00Z";
        std::string id = std::to_string(1704099600000ull + n++);
        m.id = id.c_str();
        m.properties = message.properties;
        m.extra = message.extra;
        messages.push_back(MessageJson(m));
    }
    return WithZeros(ExportJson(kOwner, {ConversationJson(conversation, "Jane Doe", messages)}));
}

std::string Img(const char* docId) {
    return std::string("<img src=\"https://eu-api.asm.skype.com/v1/objects/") + docId +
           "/views/imgo\" itemtype=\"http://schema.skype.com/AMSImage\" width=\"100\">";
}

std::string Properties(const char* key, const std::string& json) {
    return "{\"" + std::string(key) + "\":" + JsonText(json.c_str()) + "}";
}

TEST(ExportTeams, MessagesAndTheirObjects) {
    const struct {
        const char* what;
        Message message;
        std::vector<std::string> rows;
    } cases[] = {
        {"html text is a chat row, kept as stored",
         {"RichText/Html", kAlice, "<p>Hello <b>there</b></p>"},
         {"id=1 kind=4 type=3 time=1704099600 user=live:.cid.9f8e7d chat=8:live:.cid.9f8e7d "
          "message=<p>Hello <b>there</b></p>"}},
        {"plain text",
         {"Text", kOwner, "plain"},
         {"id=1 kind=4 type=3 time=1704099600 user=live:.cid.0a1b2c3d chat=8:live:.cid.9f8e7d message=plain"}},
        {"a picture alone is a file row only",
         {"RichText/Html", kOwner, "<p>" + Img("0-weu-d1-aa") + "</p>"},
         {"id=1 kind=4 type=4 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe file=0-weu-d1-aa"}},
        {"a picture beside text: both rows",
         {"RichText/Html", kAlice, "<p>look " + Img("0-weu-d1-bb") + "</p>"},
         {"id=1 kind=4 type=3 time=1704099600 user=live:.cid.9f8e7d chat=8:live:.cid.9f8e7d message=<p>look " +
              Img("0-weu-d1-bb") + "</p>",
          "id=1 kind=4 type=5 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe file=0-weu-d1-bb"}},
        {"a video",
         {"RichText/Html", kAlice, "<video src=\"https://x.asm.skype.com/v1/objects/0-v/views/video\"></video>"},
         {"id=1 kind=4 type=5 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe file=0-v"}},
        {"files on cloud storage by their names",
         {"RichText/Html", kOwner, "",
          Properties("files", "[{\"fileName\":\"plan.docx\",\"fileType\":\"docx\",\"fileInfo\":{\"shareUrl\":"
                              "\"https://x\"}},{\"fileName\":\"b.xlsx\"}]")},
         {"id=1 kind=4 type=4 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe file=plan.docx",
          "id=1 kind=4 type=4 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe file=b.xlsx"}},
        {"amsreferences alone name objects",
         {"RichText/Html", kAlice, "", "null", ",\"amsreferences\":[\"0-r1\",\"0-r2\"]"},
         {"id=1 kind=4 type=5 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe file=0-r1",
          "id=1 kind=4 type=5 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe file=0-r2"}},
        {"amsreferences give the id a file's markup lacks",
         {"RichText/Media_GenericFile", kAlice, "<URIObject type=\"File.1\"><FileSize v=\"3\"/></URIObject>",
          "null", ",\"amsreferences\":[\"0-r3\"]"},
         {"id=1 kind=4 type=5 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe file=0-r3 size=3"}},
        {"an old client's file message as before",
         {"RichText/UriObject", kOwner,
          "<URIObject uri=\"https://api.asm.skype.com/v1/objects/0-o\" type=\"Picture.1\"><OriginalName "
          "v=\"a.png\"/></URIObject>"},
         {"id=1 kind=4 type=4 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe file=a.png"}},
        {"a name holding a zero keeps what follows it",
         {"RichText/Media_GenericFile", kAlice,
          "<URIObject doc_id=\"0-z\x01\" type=\"File.1\"><OriginalName v=\"a\x01"
          "b.txt\"/></URIObject>"},
         {"id=1 kind=4 type=5 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe "
          "file=a\xEF\xBF\xBD"
          "b.txt"}},
        {"a files property that is no list keeps the message",
         {"RichText/Html", kAlice, "hi", Properties("files", "{\"fileName\":\"x\"}")},
         {"id=1 kind=4 type=3 time=1704099600 user=live:.cid.9f8e7d chat=8:live:.cid.9f8e7d message=hi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Described(OneConversation(kAlice, {c.message})), c.rows);
    }
}

TEST(ExportTeams, CallLogsAreCalls) {
    auto log = [](const std::string& json) { return Properties("callLog", json); };
    const struct {
        const char* what;
        const char* from;
        std::string properties;
        const char* row;
    } cases[] = {
        {"incoming, connected",
         kAlice,
         log("{\"startTime\":\"2024-01-01T09:00:00.000Z\",\"connectTime\":\"2024-01-01T09:00:05.000Z\","
             "\"endTime\":\"2024-01-01T09:01:29.900Z\",\"callDirection\":\"incoming\",\"callState\":\"accepted\","
             "\"originator\":\"8:live:.cid.9f8e7d\",\"target\":\"8:live:.cid.0a1b2c3d\","
             "\"originatorParticipant\":{\"id\":\"8:live:.cid.9f8e7d\",\"displayName\":\"Jane Doe\"},"
             "\"targetParticipant\":{\"displayName\":\"Me\"}}"),
         "id=1 kind=4 type=1 time=1704099600 user=live:.cid.9f8e7d display=Jane Doe chat=48:calllogs duration=84"},
        {"outgoing, missed: no duration",
         kOwner,
         log("{\"startTime\":\"2024-01-01T09:00:00Z\",\"endTime\":\"2024-01-01T09:00:30Z\",\"callDirection\":"
             "\"outgoing\",\"callState\":\"missed\",\"originator\":\"8:live:.cid.0a1b2c3d\",\"target\":"
             "\"8:bob\",\"targetParticipant\":{\"displayName\":\"Bob\"}}"),
         "id=1 kind=4 type=2 time=1704099600 user=bob display=Bob chat=48:calllogs"},
        {"no direction: the originator decides",
         kAlice,
         log("{\"originator\":\"live:.cid.0a1b2c3d\",\"target\":\"8:bob\"}"),
         "id=1 kind=4 type=2 time=1704099600 user=bob chat=48:calllogs"},
        {"a call log that is no JSON is still a call",
         kAlice,
         log("{\"startTime\":\"2024-01-01T08:00:00Z\",\"callDirection\":\"incoming\" oops"),
         "id=1 kind=4 type=1 time=1704096000 chat=48:calllogs"},
        {"an empty call log",
         kOwner,
         log(""),
         "id=1 kind=4 type=2 time=1704099600 chat=48:calllogs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Message message = {"Text", c.from, "Call Logs for Call 0b9f4a3c-1234-4a5b-9c8d-0123456789ab", c.properties};
        EXPECT_EQ(Described(OneConversation(kCalls, {message})), std::vector<std::string>{c.row});
    }
}

TEST(ExportTeams, PlaceholderAndMissingSendersAreKeptApart) {
    std::string json = OneConversation(kGroup, {{"RichText/Html", "Unknown User", "one"},
                                                {"RichText/Html", "Unknown User", "one"},
                                                {"Text", "Export Owner", "two"},
                                                {"Text", nullptr, "three"}});
    std::vector<std::string> rows = Described(json);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[0].find("user=Unknown User"), std::string::npos);
    EXPECT_NE(rows[1].find("id=2 "), std::string::npos);
    EXPECT_NE(rows[2].find("user=Export Owner"), std::string::npos);
    EXPECT_EQ(rows[3].find("user="), std::string::npos);
}

} // namespace
