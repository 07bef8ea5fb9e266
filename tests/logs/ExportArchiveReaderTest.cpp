// Export files on disk: the folder's messages.json and tars beside main.db, a logs folder that
// names an export file, a file held by another process, offsets past 4 GiB, and bad input.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/StringList.h"
#include "logs/ExportArchiveReader.h"
#include "logs/LogLoader.h"
#include "tests/support/ExportArchiveWriter.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestFolder.h"

namespace {

// Each text is a message of its own: an id made from the text, since one message held by two
// files of a load is listed once.
std::string OneMessage(const char* text) {
    JsonMessage m;
    m.content = text;
    std::string id = std::to_string(std::hash<std::string>()(text));
    m.id = id.c_str();
    return ExportJson("8:me", {ConversationJson("8:live:.cid.aa", "A", {MessageJson(m)})});
}

// Keeps only what came from exports, in the order of delivery, so messages from main.db do not mix
// into the comparison.
std::vector<std::string> Texts(const RecordingSink& sink) {
    std::vector<std::string> texts;
    for (const RecordedItem& item : sink.items) {
        if (item.sourceKind == ExportArchive)
            texts.push_back(item.chatMessage.text);
    }
    return texts;
}

// Files are picked by name first and judged by content after. Each file that must be passed over
// is set up so that a wrong choice shows, either as an extra text or in the locked count.
TEST(ExportArchiveReader, FolderReadsMessagesJsonAndEveryTarBesideMainDb) {
    TestFolder folder;
    ASSERT_TRUE(BuildMainDb(folder.File(L"main.db"),
                            "INSERT INTO Messages (id, chatmsg_type, body_xml) VALUES (7, 3, 'db');"));
    ASSERT_TRUE(folder.Write(L"messages.json", OneMessage("plain")));
    ASSERT_TRUE(folder.Write(L"export one.tar", TarArchive({{"messages.json", OneMessage("tar one")}})));
    // The extension matches in upper case too, and messages.json is found below a folder inside
    // the tar.
    ASSERT_TRUE(folder.Write(L"TWO.TAR", TarArchive({{"x/messages.json", OneMessage("tar two")}})));
    ASSERT_TRUE(folder.Write(L"media.tar", TarArchive({{"media/a.jpg", "jpeg"}})));
    // A valid export inside, so its text would turn up if the extension were matched by its
    // beginning only.
    ASSERT_TRUE(
        folder.Write(L"other.tarball", TarArchive({{"messages.json", OneMessage("not a tar name")}})));
    // Plain JSON under a tar name is not read when a folder is loaded, and it is not reported as
    // unreadable either.
    ASSERT_TRUE(folder.Write(L"json.tar", OneMessage("json named tar")));
    // A directory whose name fits must not be opened as an archive, nor counted as locked.
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"folder.tar").c_str(), nullptr));
    RecordingSink sink;
    LoadFolder(sink, folder.Path().c_str());
    std::vector<std::string> texts = Texts(sink);
    // The order in which a folder lists its files is not fixed, so the texts are sorted before
    // they are compared.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"plain", "tar one", "tar two"}));
    // Three export messages and one from the database; a file read twice would raise the count.
    EXPECT_EQ(sink.Count(ChatMessage), 4u); // and the database's message
    EXPECT_EQ(sink.lockedFileCount, 0);
}

// Without a main.db in the folder, the export is still read.
TEST(ExportArchiveReader, ArchivesBesideDbbFilesToo) {
    TestFolder folder;
    ASSERT_TRUE(folder.Write(L"messages.json", OneMessage("plain")));
    RecordingSink sink;
    LoadFolder(sink, folder.Path().c_str());
    EXPECT_EQ(Texts(sink), (std::vector<std::string>{"plain"}));
}

// A path to a file loads that file alone, though other exports lie beside it. renamed.dat shows
// that a file named directly is recognised by its content, as neither its name nor its extension
// says export.
TEST(ExportArchiveReader, LogsFolderNamingAnExportFile) {
    TestFolder folder;
    ASSERT_TRUE(folder.Write(L"messages.json", OneMessage("beside")));
    ASSERT_TRUE(folder.Write(L"export.tar", TarArchive({{"messages.json", OneMessage("in tar")}})));
    ASSERT_TRUE(folder.Write(L"renamed.dat", OneMessage("renamed json")));
    const struct {
        const wchar_t* name;
        const char* text;
    } cases[] = {{L"export.tar", "in tar"}, {L"messages.json", "beside"}, {L"renamed.dat", "renamed json"}};
    for (const auto& c : cases) {
        RecordingSink sink;
        LoadFolder(sink, folder.File(c.name).c_str());
        EXPECT_EQ(Texts(sink), (std::vector<std::string>{c.text})) << WideToUtf8(c.name);
        // Counts items of every source, where Texts() would hide any that did not come from an
        // export.
        EXPECT_EQ(sink.items.size(), 1u) << WideToUtf8(c.name);
    }
}

TEST(ExportArchiveReader, CountsAnArchiveHeldByAnotherProcess) {
    TestFolder folder;
    ASSERT_TRUE(folder.Write(L"export.tar", TarArchive({{"messages.json", OneMessage("held")}})));
    ASSERT_TRUE(folder.Write(L"messages.json", OneMessage("free")));
    // Share mode 0 makes every other open of the tar fail until the handle is closed.
    HANDLE held = CreateFileW(folder.File(L"export.tar").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    StringList unreadable;
    RecordingSink sink;
    // The sink only points to the list, so the list has to outlive the load.
    sink.unreadableSources = &unreadable;
    LoadFolder(sink, folder.Path().c_str());
    EXPECT_EQ(sink.lockedFileCount, 1);
    ASSERT_EQ(unreadable.count, 1);
    EXPECT_EQ(std::wstring(unreadable.Get(0)), folder.File(L"export.tar"));
    unreadable.Clear();
    // The held tar does not keep the rest of the folder from being read.
    EXPECT_EQ(Texts(sink), (std::vector<std::string>{"free"}));
    // No list is set here: the locked count works without one.
    RecordingSink direct;
    ReadExportArchive(direct, folder.File(L"export.tar").c_str());
    EXPECT_EQ(direct.lockedFileCount, 1);
    CloseHandle(held);
    // With the handle closed, the same folder gives both messages, so a failed open leaves nothing
    // behind.
    RecordingSink again;
    LoadFolder(again, folder.Path().c_str());
    EXPECT_EQ(again.lockedFileCount, 0);
    EXPECT_EQ(again.items.size(), 2u);
}

// A damaged export is no silent loss: what came before the damage is shown, and the file is named
// among the sources that could not be read.
TEST(ExportArchiveReader, DamagedArchivesAreNamed) {
    std::string json = OneMessage("kept");
    std::string tar = TarArchive({{"messages.json", json}});
    // A tar here is a 512-byte header, then the JSON, then padding and end blocks. Cut at 512 +
    // size - 2, the member is shorter than its header says, so the file is named; cut at 512 +
    // size, the member is whole and the file passes. In both two-byte cuts the message itself is
    // already complete, so it is still delivered. An empty messages.json is named, while a .tar
    // that holds no export is not.
    const struct {
        const wchar_t* name;
        std::string bytes;
        size_t items;
        bool named;
    } cases[] = {
        {L"messages.json", json, 1, false},
        {L"messages.json", json.substr(0, json.size() - 2), 1, true},
        {L"messages.json", "", 0, true},
        {L"export.tar", tar, 1, false},
        {L"export.tar", tar.substr(0, 512 + json.size() - 2), 1, true},
        {L"export.tar", tar.substr(0, 512 + json.size()), 1, false}, // only the end blocks are missing
        {L"export.tar", TarArchive({{"media/a.jpg", "jpeg"}}), 0, false},
        {L"export.tar", "not a tar at all, so not an export", 0, false},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case: the names repeat, and a file left from an earlier case
        // would be loaded too.
        TestFolder folder;
        ASSERT_TRUE(folder.Write(c.name, c.bytes));
        StringList unreadable;
        RecordingSink sink;
        sink.unreadableSources = &unreadable;
        LoadFolder(sink, folder.Path().c_str());
        std::string what = WideToUtf8(c.name) + " of " + std::to_string(c.bytes.size()) + " bytes";
        EXPECT_EQ(sink.items.size(), c.items) << what;
        // Damaged files go into the same count as locked ones.
        EXPECT_EQ(sink.lockedFileCount, c.named ? 1 : 0) << what;
        ASSERT_EQ(unreadable.count, c.named ? 1 : 0) << what;
        if (c.named) {
            EXPECT_EQ(std::wstring(unreadable.Get(0)), folder.File(c.name)) << what;
        }
        unreadable.Clear();
    }
}

TEST(ExportArchiveReader, FilesAreOnlyRead) {
    TestFolder folder;
    std::string tar = TarArchive({{"messages.json", OneMessage("x")}});
    ASSERT_TRUE(folder.Write(L"export.tar", tar));
    // While this handle is open, an open that asks for write access is refused, so the read below
    // succeeds only if it asks for reading alone.
    HANDLE file = CreateFileW(folder.File(L"export.tar").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE); // a reader that shares only reading does not stop us
    RecordingSink sink;
    ReadExportArchive(sink, folder.File(L"export.tar").c_str());
    CloseHandle(file);
    EXPECT_EQ(sink.items.size(), 1u);
    EXPECT_EQ(folder.Read(L"export.tar"), tar);
    WIN32_FIND_DATAW entry;
    HANDLE scan = FindFirstFileW(folder.File(L"*").c_str(), &entry);
    ASSERT_NE(scan, INVALID_HANDLE_VALUE);
    int entries = 0;
    // FindFirstFileW has already delivered the first entry, so it is counted before the next one
    // is fetched.
    do {
        entries++;
    } while (FindNextFileW(scan, &entry));
    FindClose(scan);
    EXPECT_EQ(entries, 3); // ".", ".." and the tar: nothing was extracted
}

// A member that starts past 4 GiB: the first member's data is a hole in a sparse file.
TEST(ExportArchiveReader, MemberPastFourGigabytes) {
    TestFolder folder;
    std::wstring path = folder.File(L"big.tar");
    // 4,718,592,000 bytes, past the 4,294,967,296 that 32 bits can hold; an offset cut to 32 bits
    // would land at about 424 million, inside the media data. The size is a multiple of 512, so
    // the next header follows without padding. The ull suffix keeps the multiplication in 64 bits.
    const uint64_t mediaSize = 4500ull * 1024 * 1024;
    std::string json = OneMessage("far away");
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    std::string media = TarHeaderBlock("media/video.mp4", mediaSize);
    ASSERT_TRUE(WriteFile(file, media.data(), static_cast<DWORD>(media.size()), &written, nullptr));
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(512 + mediaSize);
    // Moving past the end and writing there makes the file long enough without writing the video's
    // bytes.
    ASSERT_TRUE(SetFilePointerEx(file, to, nullptr, FILE_BEGIN));
    // Zeros fill the last block of the JSON, and 1024 more make the two end blocks. For 700 bytes
    // of JSON, 700 % 512 is 188, so 324 zeros bring it to 1024.
    std::string rest = TarHeaderBlock("messages.json", json.size()) + json +
                       std::string(1024 + 512 - json.size() % 512, '\0');
    ASSERT_TRUE(WriteFile(file, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr));
    // The handle shares nothing, so it must be closed before the reader can open the file.
    CloseHandle(file);
    RecordingSink sink;
    ReadExportArchive(sink, path.c_str());
    EXPECT_EQ(Texts(sink), (std::vector<std::string>{"far away"}));
    DeleteFileW(path.c_str());
}

} // namespace

namespace {

// The same account exported twice: messages of both exports carry the same conversation and
// message ids; each of them is one entry, whatever holds it.
TEST(ExportArchiveReader, EachMessageOnceAcrossSources) {
    auto exportOf = [](std::vector<std::pair<const char*, const char*>> idsAndTexts) {
        std::vector<std::string> messages;
        for (const auto& message : idsAndTexts) {
            JsonMessage m;
            m.id = message.first;
            m.content = message.second;
            messages.push_back(MessageJson(m));
        }
        return ExportJson("8:me", {ConversationJson("8:live:.cid.aa", "A", messages)});
    };
    std::string older = exportOf({{"1700000000001", "one"}, {"1700000000002", "two"}});
    std::string newer = exportOf({{"1700000000003", "three"}, {"1700000000002", "two"}, {"1700000000001", "one"}});
    const struct {
        const char* what;
        bool folderMessages;
        std::vector<std::pair<const wchar_t*, std::string>> tars;
    } cases[] = {
        {"two archives", false, {{L"a.tar", older}, {L"b.tar", newer}}},
        {"an archive and its unpacked folder", true, {{L"b.tar", newer}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        if (c.folderMessages)
            ASSERT_TRUE(folder.Write(L"messages.json", older));
        for (const auto& tar : c.tars)
            ASSERT_TRUE(folder.Write(tar.first, TarArchive({{"messages.json", tar.second}})));
        RecordingSink sink;
        LoadFolder(sink, folder.Path().c_str());
        std::vector<std::string> texts = Texts(sink);
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, (std::vector<std::string>{"one", "three", "two"}));
    }
    // Within one export two messages may share an id (the server's copies): both stay as before.
    TestFolder folder;
    ASSERT_TRUE(folder.Write(L"a.tar", TarArchive({{"messages.json", exportOf({{"1", "x"}, {"1", "y"}})}})));
    RecordingSink sink;
    LoadFolder(sink, folder.Path().c_str());
    EXPECT_EQ(Texts(sink).size(), 2u);
}

} // namespace
