// The objects of file rows in an export with media: the tar's media/ members or the unpacked
// folder's media\ files, found by doc id, named, and copied byte for byte.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "logs/ArchiveMedia.h"
#include "logs/ExportArchiveReader.h"
#include "logs/LogLoader.h"
#include "logs/StringPool.h"
#include "tests/support/ExportArchiveWriter.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestFolder.h"

namespace {

// Carriage return, line feed and 0x1A are among these bytes, so a copy that treated the member as
// text would not compare equal. The sample contents hold no zero byte, because they become
// std::string objects through their terminator.
const char kPng[] = "\x89PNG\r\n\x1a\n picture";
const char kVideo[] = "video bytes";
const char kPoster[] = "poster bytes";
const char kVoice[] = "voice bytes";
const char kVtt[] = "WEBVTT\n\n00:00.000 --> 00:01.000\nhello\n";

// A null originalName or size leaves its element out of the markup, which is how the rows without
// a declared name or size are made.
std::string UriObject(const char* type, const char* docId, const char* originalName, const char* size) {
    std::string content = std::string("<URIObject uri=\"https://api.asm.skype.com/v1/objects/") + docId +
                          "\" url_thumbnail=\"https://api.asm.skype.com/v1/objects/" + docId +
                          "/views/thumbnail\" type=\"" + type + "\">To view this file, go to a link";
    if (originalName)
        content += std::string("<OriginalName v=\"") + originalName + "\"/>";
    if (size)
        content += std::string("<FileSize v=\"") + size + "\"/>";
    return content + "</URIObject>";
}

std::string MediaMessages() {
    struct Row {
        const char* type;
        const char* from;
        // Owned by the row, because JsonMessage is given only a pointer to the characters.
        std::string content;
    } rows[] = {
        {"RichText/UriObject", "8:me", UriObject("Picture.1", "0-pic", "photo.png", "18")},
        {"RichText/Media_Video", "8:live:.cid.aa", UriObject("Video.1/Message.1", "0-vid", "clip.mp4", "11")},
        {"RichText/Media_AudioMsg", "8:live:.cid.aa",
         UriObject("Audio.1/Message.1", "0-voc", "voice.m4a", nullptr)},
        {"RichText/Media_GenericFile", "8:me", UriObject("File.1", "0-gone", "report.pdf", "447")},
        {"RichText/Media_GenericFile", "8:me", UriObject("File.1", "0-desc", nullptr, nullptr)},
        {"RichText/Media_GenericFile", "8:me", UriObject("File.1", "0-bare", nullptr, nullptr)},
        {"RichText/Media_GenericFile", "8:me", UriObject("File.1", "0-none", nullptr, nullptr)},
    };
    std::vector<std::string> messages;
    int n = 0;
    for (const Row& row : rows) {
        JsonMessage m;
        m.type = row.type;
        m.from = row.from;
        m.content = row.content.c_str();
        // Gives the seven messages distinct ids, from 1700000000000 to 1700000000006. The string
        // has to live until MessageJson has run, as m.id points into it.
        std::string id = std::to_string(1700000000000ull + n++);
        m.id = id.c_str();
        messages.push_back(MessageJson(m));
    }
    return ExportJson("8:me", {ConversationJson("8:live:.cid.aa", "Alice", messages)});
}

// The number after the doc id tells an object's parts apart: 1 is the content, 2 the video's
// poster, 3 the voice message's transcript. The ids 0-gone and 0-none have no member at all, so
// their rows must be found without content.
std::vector<TarMember> MediaMembers() {
    return {
        {"media/0-pic.1.png", kPng},
        {"media/0-vid.1.mp4", kVideo},
        {"media/0-vid.2.jpeg", kPoster},
        {"media/0-voc.1.m4a", kVoice},
        {"media/0-voc.3.vtt", kVtt},
        {"media/0-desc.json", "{\"contents\":{},\"filename\":\"notes.txt\"}"},
        {"media/0-desc.1.txt", "notes"},
        {"media/0-bare.1.pdf", "%PDF"},
    };
}

// Fills just the fields these tests need for FindRowMedia. The file name goes into the string
// pool, with -1 for a row without one, so the row must be built after the pool was last cleared.
LogRow RowOf(const RecordedItem& item) {
    LogRow row;
    row.sourceKind = item.sourceKind;
    row.actionType = item.actionType;
    row.fileName = item.fileName.present ? Utf8ToPoolIndex(item.fileName.text.c_str()) : -1;
    row.media = item.media;
    return row;
}

// Copies the member through a real file and reads that back. A failed copy gives "(failed)", so it
// cannot be mistaken for an empty member.
std::string MemberBytes(MediaReader& reader, const MediaMember& member) {
    TestFolder out;
    std::wstring path = out.File(L"copy.bin");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    bool copied = CopyMediaMember(reader, member, file);
    // Must come before the file is read back: it was opened with share mode 0, which keeps others
    // from opening it.
    CloseHandle(file);
    return copied ? ReadWholeFile(path) : "(failed)";
}

// For a single member: the reader lives for this one copy and is closed again, so no archive stays
// open between checks.
std::string MemberBytes(const MediaMember& member) {
    MediaReader reader;
    std::string bytes = MemberBytes(reader, member);
    CloseMediaReader(reader);
    return bytes;
}

struct Expected {
    // Serves both to find the row and as the original name expected of its media, so it must be
    // unique in the table.
    const char* fileName;
    MediaKind kind;
    const char* content; // null: not in the archive
    const wchar_t* extension;
    const char* poster;
    const char* transcript;
    uint64_t declaredSize;
};

// The names show the order of fallbacks: the message's own name, then the description's filename
// (notes.txt), then the member's name (0-bare.1.pdf), then the bare doc id (0-none). The declared
// size is what the message says, not what is stored: photo.png declares 18 while kPng has 16
// bytes.
const Expected kExpected[] = {
    {"photo.png", MediaPicture, kPng, L".png", nullptr, nullptr, 18},
    {"clip.mp4", MediaVideo, kVideo, L".mp4", kPoster, nullptr, 11},
    {"voice.m4a", MediaVoice, kVoice, L".m4a", nullptr, kVtt, 0},
    {"report.pdf", MediaFile, nullptr, L"", nullptr, nullptr, 447},
    {"notes.txt", MediaFile, "notes", L".txt", nullptr, nullptr, 0}, // named by its description
    {"0-bare.1.pdf", MediaFile, "%PDF", L".pdf", nullptr, nullptr, 0},
    {"0-none", MediaFile, nullptr, L"", nullptr, nullptr, 0},
};

void CheckMedia(const RecordingSink& sink) {
    std::vector<const RecordedItem*> files;
    for (const RecordedItem& item : sink.items) {
        // Rows sent by "8:me" and rows received from the other side both count, since the messages
        // mix the two.
        if (item.actionType == SendFile || item.actionType == ReceiveFile)
            files.push_back(&item);
    }
    ASSERT_EQ(files.size(), sizeof(kExpected) / sizeof(kExpected[0]));
    for (const Expected& expected : kExpected) {
        SCOPED_TRACE(expected.fileName);
        const RecordedItem* item = nullptr;
        // Keeps the last row with this name. As the number of rows was checked above and the
        // expected names differ, a row that is missing or named wrongly leaves some name unmatched
        // and stops at the assertion below.
        for (const RecordedItem* file : files)
            item = file->fileName == expected.fileName ? file : item;
        ASSERT_NE(item, nullptr);
        RowMedia media;
        ASSERT_TRUE(FindRowMedia(RowOf(*item), media));
        EXPECT_EQ(media.kind, expected.kind);
        EXPECT_EQ(media.declaredSize, expected.declaredSize);
        EXPECT_STREQ(media.contentExtension, expected.extension);
        EXPECT_EQ(WideToUtf8(media.originalName), expected.fileName);
        if (expected.content) {
            EXPECT_EQ(MemberBytes(media.content), expected.content);
        } else {
            // A source of -1 marks a part the archive does not have; the same holds for the poster
            // and the transcript.
            EXPECT_EQ(media.content.source, -1);
        }
        EXPECT_EQ(media.poster.source >= 0 ? MemberBytes(media.poster) : "",
                  expected.poster ? expected.poster : "");
        if (expected.transcript) {
            char text[256] = {};
            uint32_t got = ReadMediaMember(media.transcript, text, sizeof(text));
            // Built from the returned count, because the member's bytes bring no terminator of
            // their own.
            EXPECT_EQ(std::string(text, got), expected.transcript);
        } else {
            EXPECT_EQ(media.transcript.source, -1);
        }
    }
}

TEST(ArchiveMedia, TarMembersBeforeAndAfterMessagesJson) {
    for (bool mediaFirst : {false, true}) {
        SCOPED_TRACE(mediaFirst);
        // Forgets the load of the pass before, so its rows and media cannot stand in for those of
        // this one.
        StringPool::Clear();
        TestFolder folder;
        std::vector<TarMember> members = MediaMembers();
        TarMember messages = {"8_live_me_export/messages.json", MediaMessages()};
        if (mediaFirst)
            members.push_back(messages);
        else
            members.insert(members.begin(), messages);
        for (TarMember& member : members) {
            // Moves the media members under the same top folder as messages.json, so both have to
            // be found below a leading folder. The rfind call with position 0 can match only at
            // the start of the name.
            if (member.name.rfind("media/", 0) == 0)
                member.name = "8_live_me_export/" + member.name;
        }
        ASSERT_TRUE(folder.Write(L"export.tar", TarArchive(members)));
        RecordingSink sink;
        LoadFolder(sink, folder.Path().c_str());
        EXPECT_EQ(sink.lockedFileCount, 0);
        CheckMedia(sink);
    }
}

// An export copies its objects through one reader that keeps the archive open: each member
// still gets its own bytes in any order, and a load that follows closes the archive for it.
TEST(ArchiveMedia, OneReaderForManyMembers) {
    StringPool::Clear();
    TestFolder folder;
    std::vector<TarMember> members = MediaMembers();
    members.push_back({"messages.json", MediaMessages()});
    ASSERT_TRUE(folder.Write(L"export.tar", TarArchive(members)));
    RecordingSink sink;
    LoadFolder(sink, folder.Path().c_str());
    std::vector<std::pair<MediaMember, std::string>> stored;
    for (const RecordedItem& item : sink.items) {
        RowMedia media;
        // Each member's bytes are first read through a reader of their own, as the reference for
        // the shared reader below.
        if (FindRowMedia(RowOf(item), media) && media.content.source >= 0)
            stored.push_back({media.content, MemberBytes(media.content)});
    }
    // Five of the seven file rows have content; 0-gone and 0-none have none.
    ASSERT_EQ(stored.size(), 5u);
    MediaReader reader;
    for (int pass = 0; pass < 2; pass++) {
        // Going backwards makes the open reader seek to earlier offsets, and the second pass reads
        // again what it has already read.
        for (auto it = stored.rbegin(); it != stored.rend(); ++it)
            EXPECT_EQ(MemberBytes(reader, it->first), it->second);
    }
    // The next load reads another archive of the same shape, whose members lie where the first
    // one's did: the reader must read them from it.
    for (TarMember& member : members) {
        if (member.name.rfind("media/", 0) == 0)
            member.data = std::string(member.data.size(), 'n');
    }
    TestFolder other;
    ASSERT_TRUE(other.Write(L"export.tar", TarArchive(members)));
    StringPool::Clear();
    RecordingSink again;
    LoadFolder(again, other.Path().c_str());
    // The member comes from the first load, but its source number and offset fit the second
    // archive too. A reader still holding the first file would return the picture's old bytes
    // instead of the letters n.
    EXPECT_EQ(MemberBytes(reader, stored[0].first), std::string(stored[0].second.size(), 'n'));
    CloseMediaReader(reader);
    EXPECT_EQ(reader.file, INVALID_HANDLE_VALUE);
}

TEST(ArchiveMedia, UnpackedFolder) {
    StringPool::Clear();
    TestFolder folder;
    ASSERT_TRUE(folder.Write(L"messages.json", MediaMessages()));
    // The folder has to exist before the files below can be written into it.
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"media").c_str(), nullptr));
    // substr(6) drops "media/", so "media/0-pic.1.png" becomes "media\0-pic.1.png".
    for (const TarMember& member : MediaMembers())
        ASSERT_TRUE(folder.Write(Utf8ToWide("media\\" + member.name.substr(6)).c_str(), member.data));
    RecordingSink sink;
    LoadFolder(sink, folder.Path().c_str());
    EXPECT_EQ(sink.lockedFileCount, 0);
    CheckMedia(sink);
}

TEST(ArchiveMedia, RowsOfAnEarlierLoadOrOtherSourcesHaveNone) {
    StringPool::Clear();
    TestFolder folder;
    // The tar holds no media members at all: a row's media is found from its message alone, even
    // when nothing is stored for it.
    ASSERT_TRUE(folder.Write(L"export.tar", TarArchive({{"messages.json", MediaMessages()}})));
    RecordingSink sink;
    LoadFolder(sink, folder.Path().c_str());
    ASSERT_FALSE(sink.items.empty());
    LogRow row = RowOf(sink.items[0]);
    RowMedia media;
    EXPECT_TRUE(FindRowMedia(row, media));
    // Each copy changes one field of a row that was just accepted, so that field alone must be the
    // reason for the refusal.
    LogRow chat = row;
    chat.actionType = ChatMessage;
    EXPECT_FALSE(FindRowMedia(chat, media));
    LogRow database = row;
    database.sourceKind = Database;
    EXPECT_FALSE(FindRowMedia(database, media));
    StringPool::Clear();
    // The row still carries its old media number, which must no longer lead to an object once the
    // pool is cleared.
    EXPECT_FALSE(FindRowMedia(row, media));
}

// A Teams-like export whose one picture message names doc id; the tar holds members.
std::string OnePicture(const std::string& docId) {
    JsonMessage m;
    m.type = "RichText/Html";
    std::string content = "<p><img src=\"https://x.asm.skype.com/v1/objects/" + docId +
                          "/views/imgo\" itemtype=\"http://schema.skype.com/AMSImage\"></p>";
    // Only a pointer is kept, so content must stay alive until MessageJson has run in the return
    // statement.
    m.content = content.c_str();
    return ExportJson("8:me", {ConversationJson("8:live:.cid.aa", "Alice", {MessageJson(m)})});
}

TEST(ArchiveMedia, BadInputKeepsTheEntry) {
    const std::string longId(10000, 'd');
    const struct {
        const char* what;
        std::string docId;
        std::vector<TarMember> members;
        const char* fileName;
        // Whether content is found for the row; where it is, its bytes must be "p". In the last
        // case the members it must not take hold "x" and "y", so the copied byte tells which of
        // the three was chosen.
        bool copies;
        // The expected lockedFileCount. A description that cannot be parsed counts as one, yet its
        // picture is still found and named after its member; a member passed over for its long
        // name counts as none.
        int unreadable;
    } cases[] = {
        {"a description that is no JSON",
         "0-a",
         {{"media/0-a.json", "{not json"}, {"media/0-a.1.png", "p"}},
         "0-a.1.png",
         true,
         1},
        {"a doc id of 10,000 characters", longId, {{"media/0-b.1.png", "p"}}, longId.c_str(), false, 0},
        // Member names are held to 1,024 bytes: such a member is passed over.
        {"a member named by a doc id of 10,000 characters",
         longId,
         {{"media/" + longId + ".1.png", "p"}},
         longId.c_str(),
         false,
         0},
        // Outside media/ or with an extension that is no plain word: never a name to write under.
        {"hostile member names",
         "0-c",
         {{"media/../0-c.1.png", "x"}, {"media/0-c.1.p/ng", "y"}, {"media/0-c.1.png:stream", "p"}},
         "0-c",
         true,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StringPool::Clear();
        TestFolder folder;
        std::vector<TarMember> members = c.members;
        members.push_back({"messages.json", OnePicture(c.docId)});
        ASSERT_TRUE(folder.Write(L"export.tar", TarArchive(members)));
        RecordingSink sink;
        LoadFolder(sink, folder.Path().c_str());
        EXPECT_EQ(sink.lockedFileCount, c.unreadable);
        ASSERT_EQ(sink.Count(ReceiveFile), 1u);
        const RecordedItem& item = sink.items.back();
        if (c.fileName)
            EXPECT_EQ(item.fileName.text, c.fileName);
        RowMedia media;
        ASSERT_TRUE(FindRowMedia(RowOf(item), media));
        EXPECT_EQ(WideToUtf8(media.docId), c.docId);
        EXPECT_EQ(media.content.source >= 0, c.copies);
        if (c.copies)
            EXPECT_EQ(MemberBytes(media.content), "p");
    }
}

TEST(ArchiveMedia, MemberCutShortFailsToCopy) {
    StringPool::Clear();
    TestFolder folder;
    std::string tar =
        TarArchive({{"messages.json", OnePicture("0-cut")}, {"media/0-cut.1.png", std::string(3000, 'p')}});
    // The file ends inside the picture's data.
    size_t end = tar.find(std::string(3000, 'p')) + 1000;
    // Keeps the member's header and the first 1000 of its 3000 bytes. messages.json comes before
    // it and stays whole, so the row itself can still be read.
    ASSERT_TRUE(folder.Write(L"export.tar", tar.substr(0, end)));
    RecordingSink sink;
    LoadFolder(sink, folder.Path().c_str());
    EXPECT_EQ(sink.lockedFileCount, 1); // the damaged tar is reported
    ASSERT_EQ(sink.Count(ReceiveFile), 1u);
    RowMedia media;
    ASSERT_TRUE(FindRowMedia(RowOf(sink.items.back()), media));
    ASSERT_GE(media.content.source, 0);
    // The size comes from the tar header, so it stays 3000 although the file ends sooner.
    EXPECT_EQ(media.content.size, 3000u);
    EXPECT_EQ(MemberBytes(media.content), "(failed)");
    // Larger than the member, so the count of 1000 below is set by the end of the file and not by
    // the buffer. Reading returns the bytes that are there, whereas copying the same member fails
    // as a whole.
    char bytes[4000];
    EXPECT_EQ(ReadMediaMember(media.content, bytes, sizeof(bytes)), 1000u);
}

// Written sparsely where the file system allows it: the member's data is a hole.
TEST(ArchiveMedia, MemberPastFourGigabytes) {
    StringPool::Clear();
    TestFolder folder;
    std::wstring path = folder.File(L"big.tar");
    // This is 4718592000 bytes, above the 4294967296 that 32 bits can count; the ull suffix keeps
    // the product from overflowing int. It is also a multiple of 512, so the next header follows
    // the data without padding.
    const uint64_t videoSize = 4500ull * 1024 * 1024;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    std::string head = TarHeaderBlock("media/0-big.1.mp4", videoSize);
    ASSERT_TRUE(WriteFile(file, head.data(), static_cast<DWORD>(head.size()), &written, nullptr));
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(512 + videoSize);
    // Moving past the end writes nothing; the write that follows extends the file over the gap,
    // which then reads as zeros.
    ASSERT_TRUE(SetFilePointerEx(file, to, nullptr, FILE_BEGIN));
    std::string rest = TarArchive({{"media/0-big.1.vtt.json", "{}"},
                                   {"media/0-big.3.vtt", "WEBVTT far"},
                                   {"messages.json", OnePicture("0-big")}});
    ASSERT_TRUE(WriteFile(file, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr));
    CloseHandle(file);
    RecordingSink sink;
    ReadExportArchive(sink, path.c_str());
    ASSERT_EQ(sink.Count(ReceiveFile), 1u);
    RowMedia media;
    ASSERT_TRUE(FindRowMedia(RowOf(sink.items.back()), media));
    // The data starts right after the one header block of 512 bytes.
    EXPECT_EQ(media.content.offset, 512u);
    EXPECT_EQ(media.content.size, videoSize);
    // The transcript lies behind the video, so an offset cut to 32 bits would point into the hole,
    // and the text read below would not match.
    EXPECT_GT(media.transcript.offset, 0xFFFFFFFFull);
    char text[32] = {};
    // The read finishes before the string's constructor looks at the buffer, so filling and using
    // it in one expression is well defined.
    EXPECT_EQ(std::string(text, ReadMediaMember(media.transcript, text, sizeof(text))), "WEBVTT far");
    DeleteFileW(path.c_str());
}

} // namespace
