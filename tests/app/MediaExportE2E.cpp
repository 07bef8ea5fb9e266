// "/media": the HTML exports with the archive's objects copied beside each page, run through the
// real program and read back: every link and picture of a page opens a file in the export's
// folder with exactly the object's bytes, hostile names stay inside it, and an object that the
// archive lacks is named without a link.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/support/MediaArchive.h"
#include "tests/support/TestFolder.h"

namespace {

std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

std::wstring Utf16Text(const std::string& bytes) {
    size_t start = bytes.compare(0, 2, "\xFF\xFE") == 0 ? 2 : 0;
    std::wstring text((bytes.size() - start) / 2, L'\0');
    if (!text.empty())
        memcpy(&text[0], bytes.data() + start, text.size() * 2);
    return text;
}

// A link of a page as the file it names: percent escapes and the page's entities decoded, '/'
// as the folder separator.
std::wstring LinkedPath(const std::wstring& href) {
    std::wstring path;
    for (size_t i = 0; i < href.size(); i++) {
        if (href[i] == L'%' && i + 2 < href.size()) {
            path += static_cast<wchar_t>(std::stoi(WideToUtf8(href.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else if (href.compare(i, 5, L"&amp;") == 0) {
            path += L'&';
            i += 4;
        } else {
            path += href[i] == L'/' ? L'\\' : href[i];
        }
    }
    return path;
}

// Every href and src of a page.
std::vector<std::wstring> Links(const std::wstring& page) {
    std::vector<std::wstring> links;
    for (const wchar_t* attribute : {L"href=\"", L"src=\""}) {
        for (size_t at = page.find(attribute); at != std::wstring::npos; at = page.find(attribute, at + 1)) {
            size_t start = at + std::wcslen(attribute);
            links.push_back(page.substr(start, page.find(L'"', start) - start));
        }
    }
    return links;
}

// Every file below folder, by its path relative to it.
void ListTree(const std::wstring& folder, const std::wstring& prefix, std::map<std::wstring, std::string>& files) {
    for (const std::wstring& name : FolderEntries(folder)) {
        std::wstring path = folder + L"\\" + name;
        DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            ListTree(path, prefix + name + L"\\", files);
        else
            files[prefix + name] = ReadWholeFile(path);
    }
}

class MediaExport : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program.Ready());
        ASSERT_TRUE(profile.Write(L"8_live_.cid.aa_export.tar", MediaArchiveBytes()));
    }
    ProgramRun Run(const std::wstring& arguments) {
        return program.Run(arguments + L" /logsfolder " + Quoted(profile.Path()));
    }
    void ExpectCleanRun(const ProgramRun& run) {
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(0, run.messageBoxes) << "box: " << WideToUtf8(run.boxText);
    }
    // Every link of the page resolves to a file below root with one object's bytes; returns
    // the bytes reached, by the linked path.
    std::map<std::wstring, std::string> ResolvedLinks(const std::wstring& pageFolder, const std::wstring& page) {
        std::map<std::wstring, std::string> reached;
        for (const std::wstring& link : Links(Utf16Text(ReadWholeFile(page)))) {
            if (link.find(L"://") != std::wstring::npos)
                continue; // the credit line's web site
            std::wstring path = LinkedPath(link);
            EXPECT_EQ(std::wstring::npos, path.find(L"..\\")) << WideToUtf8(link);
            EXPECT_NE(L'\\', path[0]);
            EXPECT_EQ(std::wstring::npos, path.find(L':'));
            std::string bytes = ReadWholeFile(pageFolder + L"\\" + path);
            EXPECT_FALSE(bytes.empty()) << WideToUtf8(link);
            reached[path] = bytes;
        }
        return reached;
    }

    ProgramCopy program;
    TestFolder profile{L"media profile"};
    TestFolder output{L"media out"};
};

TEST_F(MediaExport, SplitPagesLinkEveryObjectWithItsBytes) {
    for (const wchar_t* format : {L"/shtml", L"/sverhtml"}) {
        SCOPED_TRACE(WideToUtf8(format));
        std::wstring folder = output.File(format + 1);
        ExpectCleanRun(Run(std::wstring(format) + L" " + Quoted(folder) + L" /split /media"));
        std::map<std::wstring, std::string> files;
        ListTree(folder, L"", files);
        // Nothing lands outside the chosen folder.
        for (const std::wstring& name : FolderEntries(output.Path()))
            EXPECT_TRUE(name == L"shtml" || name == L"sverhtml") << WideToUtf8(name);
        EXPECT_EQ(std::vector<std::wstring>({L"8_live_.cid.aa_export.tar"}), FolderEntries(profile.Path()));

        std::map<std::wstring, std::string> reached;
        for (const std::wstring& name : FolderEntries(folder)) {
            if (name.size() > 5 && name.compare(name.size() - 5, 5, L".html") == 0 && name != L"index.html") {
                for (auto& link : ResolvedLinks(folder, folder + L"\\" + name))
                    reached[link.first] = link.second;
            }
        }
        // Each object the archive holds is reached, with exactly its bytes; the poster too.
        for (const MediaObject& object : MediaObjects()) {
            if (!object.extension)
                continue;
            bool found = false;
            for (auto& link : reached)
                found = found || link.second == object.bytes;
            EXPECT_TRUE(found) << object.docId;
        }
        bool poster = false;
        for (auto& link : reached)
            poster = poster || link.second == "\xFF\xD8\xFFposter";
        EXPECT_TRUE(poster);
        // Every file written is a page, the index or an object a page links.
        for (auto& file : files) {
            bool page = file.first.find(L'\\') == std::wstring::npos;
            EXPECT_TRUE(page || reached.count(file.first)) << WideToUtf8(file.first);
        }
    }
}

TEST_F(MediaExport, PagesShowPicturesVideosVoiceAndWhatIsMissing) {
    std::wstring folder = output.File(L"pages");
    ExpectCleanRun(Run(L"/shtml " + Quoted(folder) + L" /split /media"));
    std::wstring alice;
    for (const std::wstring& name : FolderEntries(folder)) {
        if (name.find(L"Alice") == 0 && name.size() > 5 && name.compare(name.size() - 5, 5, L".html") == 0)
            alice = Utf16Text(ReadWholeFile(folder + L"\\" + name));
    }
    ASSERT_FALSE(alice.empty());
    // The picture inline and scaled down, the video by its poster, the voice message's words.
    EXPECT_NE(std::wstring::npos, alice.find(L"<img src=\"Alice%20(8_live_.cid.aa)_files/photo.jpg\""));
    EXPECT_NE(std::wstring::npos, alice.find(L"max-width:320px"));
    EXPECT_NE(std::wstring::npos, alice.find(L"clip.poster.jpg"));
    EXPECT_NE(std::wstring::npos, alice.find(L"See you &amp; bye"));
    EXPECT_NE(std::wstring::npos, alice.find(L"report%20%231%20100%25.pdf"));
    // The missing object by its name and size, with no link to it.
    size_t missing = alice.find(L"old notes.docx");
    ASSERT_NE(std::wstring::npos, missing);
    EXPECT_NE(std::wstring::npos, alice.find(L"447", missing));
    EXPECT_EQ(std::wstring::npos, alice.find(L"old%20notes"));
    // The hostile name is one file inside the page's folder.
    EXPECT_NE(std::wstring::npos, alice.find(L"_files/.._.._evil.txt\""));
    std::map<std::wstring, std::string> files;
    ListTree(folder, L"", files);
    EXPECT_EQ(1u, files.count(L"Alice (8_live_.cid.aa)_files\\.._.._evil.txt"));
    EXPECT_EQ(1u, files.count(L"Bob (8_bob)_files\\_CON.txt"));
}

TEST_F(MediaExport, SingleHtmlExportKeepsItsObjectsBesideThePage) {
    std::wstring page = output.File(L"history.html");
    ExpectCleanRun(Run(L"/shtml " + Quoted(page) + L" /media"));
    std::map<std::wstring, std::string> reached = ResolvedLinks(output.Path(), page);
    EXPECT_FALSE(reached.empty());
    for (auto& link : reached)
        EXPECT_EQ(0u, link.first.find(L"history_files\\")) << WideToUtf8(link.first);
    // The two photos of the two conversations, whose names differ only in case, are two files.
    std::map<std::wstring, std::string> files;
    ListTree(output.File(L"history_files"), L"", files);
    EXPECT_EQ(1u, files.count(L"photo.jpg"));
    EXPECT_EQ(1u, files.count(L"Photo (2).JPG"));
}

TEST_F(MediaExport, WithoutMediaNothingButThePages) {
    std::wstring page = output.File(L"plain.html");
    ExpectCleanRun(Run(L"/shtml " + Quoted(page)));
    EXPECT_EQ(std::vector<std::wstring>({L"plain.html"}), FolderEntries(output.Path()));
    std::wstring text = Utf16Text(ReadWholeFile(page));
    EXPECT_EQ(std::wstring::npos, text.find(L"<img"));
    // Another format passes the switch over.
    std::wstring xml = output.File(L"plain.xml");
    ExpectCleanRun(Run(L"/sxml " + Quoted(xml) + L" /media"));
    EXPECT_EQ(std::vector<std::wstring>({L"plain.html", L"plain.xml"}), FolderEntries(output.Path()));
}

TEST_F(MediaExport, AFolderThatCannotBeMadeIsExitTwoWithABox) {
    std::wstring page = output.File(L"blocked.html");
    ASSERT_TRUE(output.Write(L"blocked_files", "a file where the folder must go"));
    ProgramRun run = Run(L"/shtml " + Quoted(page) + L" /media");
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_EQ(1, run.messageBoxes);
    EXPECT_EQ(L"Error", run.boxCaption);
}

} // namespace
