#include "tests/support/MediaArchive.h"

#include "tests/support/ExportArchiveWriter.h"

namespace {

// Bytes that a text conversion would change: zeros, CR LF, high bytes.
std::string Binary(const char* tag, size_t size) {
    std::string bytes(tag);
    for (size_t i = 0; bytes.size() < size; i++)
        bytes += static_cast<char>((i * 37 + 11) & 0xFF);
    bytes[bytes.size() / 2] = '\0';
    return bytes + "\r\n\x1A";
}

std::string Content(const MediaObject& object) {
    std::string uri = std::string("https://api.asm.skype.com/v1/objects/") + object.docId;
    size_t size = object.extension ? object.bytes.size() : 447;
    return "<URIObject uri=\"" + uri + "\" doc_id=\"" + object.docId + "\" type=\"File.1\">" +
           "<OriginalName v=\"" + object.originalName + "\"/><FileSize v=\"" + std::to_string(size) +
           "\"/></URIObject>";
}

} // namespace

const std::vector<MediaObject>& MediaObjects() {
    static const std::vector<MediaObject> objects = {
        {"alice", "RichText/UriObject", "0-pic", "photo.jpg", "photo.jpg", ".jpg", Binary("\xFF\xD8\xFFpic", 3000),
         nullptr, nullptr},
        {"alice", "RichText/Media_GenericFile", "0-pdf", "report #1 100%.pdf", "report #1 100%.pdf", ".pdf",
         Binary("%PDF", 70000), nullptr, nullptr},
        {"alice", "RichText/Media_Video", "0-vid", "clip.mp4", "clip.mp4", ".mp4", Binary("vid", 5000),
         "\xFF\xD8\xFFposter", nullptr},
        {"alice", "RichText/Media_AudioMsg", "0-aud", "voice.m4a", "voice.m4a", ".m4a", Binary("aud", 900), nullptr,
         "WEBVTT\n\n00:00.000 --> 00:02.000\nSee you &amp; bye\n"},
        {"alice", "RichText/Media_GenericFile", "0-old", "old notes.docx", "old notes.docx", nullptr, "", nullptr,
         nullptr},
        {"alice", "RichText/Media_GenericFile", "0-evil", "..\\..\\evil.txt", "..\\..\\evil.txt", ".txt",
         Binary("evil", 10), nullptr, nullptr},
        {"alice", "RichText/Media_GenericFile", "0-run", "setup.exe", "setup.exe", ".exe", Binary("MZ", 300),
         nullptr, nullptr},
        {"bob", "RichText/UriObject", "0-bob", "Photo.JPG", "Photo.JPG", ".jpg", Binary("\xFF\xD8\xFF" "bob", 200),
         nullptr, nullptr},
        {"bob", "RichText/Media_GenericFile", "0-con", "CON", "CON", ".txt", Binary("con", 20), nullptr, nullptr},
    };
    return objects;
}

std::string MediaArchiveBytes() {
    std::vector<std::string> alice, bob;
    std::vector<TarMember> members;
    long long id = 1700000000100;
    for (const MediaObject& object : MediaObjects()) {
        JsonMessage message;
        std::string content = Content(object);
        std::string messageId = std::to_string(id++);
        message.type = object.type;
        message.content = content.c_str();
        message.id = messageId.c_str();
        bool isAlice = std::string(object.conversation) == "alice";
        message.conversation = isAlice ? "8:live:.cid.aa" : "8:bob";
        message.from = message.conversation;
        message.displayName = isAlice ? "Alice" : "Bob";
        (isAlice ? alice : bob).push_back(MessageJson(message));
        std::string stem = std::string("media/") + object.docId;
        if (object.extension)
            members.push_back({stem + ".1" + object.extension, object.bytes});
        if (object.poster)
            members.push_back({stem + ".2.jpg", object.poster});
        if (object.transcript)
            members.push_back({stem + ".3.vtt", object.transcript});
    }
    std::string json = ExportJson("8:me", {ConversationJson("8:live:.cid.aa", "Alice", alice),
                                           ConversationJson("8:bob", "Bob", bob)});
    members.insert(members.begin(), {"messages.json", json});
    return TarArchive(members);
}
