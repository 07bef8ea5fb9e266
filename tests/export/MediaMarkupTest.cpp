// The file-name cell of a page written with its objects: what each kind of object shows.
#include <gtest/gtest.h>

#include <string>

#include "export/MediaMarkup.h"

namespace {

// EXPECT is used because ASSERT needs a function that returns void. The text is copied before Free
// releases the buffer, and a null text counts as an empty cell.
std::wstring Cell(const MediaCellParts& parts) {
    TextBuffer out;
    EXPECT_TRUE(BuildMediaCell(parts, out));
    std::wstring cell = out.text ? out.text : L"";
    out.Free();
    return cell;
}

TEST(MediaMarkup, EachKindShowsItsObject) {
    // Pictures and video posters share this size limit. The cases show that a video without a
    // poster falls back to a plain link, and that without a link the name is bare text followed by
    // the note, with any spoken words last. Names, links and words are HTML-escaped, and a line
    // break in the words becomes <br>.
    const std::wstring picture = L"style=\"max-width:320px;max-height:320px\"";
    const struct {
        MediaCellParts parts;
        std::wstring cell;
    } cases[] = {
        {{MediaPicture, L"a&b.jpg", L"p_files/a&b.jpg", nullptr, nullptr, nullptr},
         L"<a href=\"p_files/a&amp;b.jpg\"><img src=\"p_files/a&amp;b.jpg\" alt=\"a&amp;b.jpg\" border=\"0\" " +
             picture + L"></a><br><a href=\"p_files/a&amp;b.jpg\">a&amp;b.jpg</a>"},
        {{MediaVideo, L"clip.mp4", L"f/clip.mp4", L"f/clip.poster.jpg", nullptr, nullptr},
         L"<a href=\"f/clip.mp4\"><img src=\"f/clip.poster.jpg\" alt=\"clip.mp4\" border=\"0\" " + picture +
             L"></a><br><a href=\"f/clip.mp4\">clip.mp4</a>"},
        {{MediaVideo, L"clip.mp4", L"f/clip.mp4", nullptr, nullptr, nullptr},
         L"<a href=\"f/clip.mp4\">clip.mp4</a>"},
        {{MediaVoice, L"v.m4a", L"f/v.m4a", nullptr, L"Hi <you>\nbye", nullptr},
         L"<a href=\"f/v.m4a\">v.m4a</a><div style=\"white-space:normal;max-width:480px\">Hi &lt;you&gt;<br>bye"
         L"</div>"},
        {{MediaFile, L"\"x\".pdf", L"f/_x_.pdf", nullptr, nullptr, nullptr},
         L"<a href=\"f/_x_.pdf\">&quot;x&quot;.pdf</a>"},
        {{MediaFile, L"gone.docx", nullptr, nullptr, nullptr, L"not here, 447 bytes"},
         L"gone.docx<br>not here, 447 bytes"},
        {{MediaVoice, L"v.m4a", nullptr, nullptr, L"words", L"not here"},
         L"v.m4a<br>not here<div style=\"white-space:normal;max-width:480px\">words</div>"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.cell, Cell(c.parts));
}

// Unencoded, # would start a fragment and cut the link short, and % would start an escape: "#1
// 100%" becomes "%231%20100%25". Parentheses and non-ASCII letters stay as they are, and the slash
// between folder and file is added by the call.
TEST(MediaMarkup, LinksEncodeWhatAUrlReadsAsItsOwn) {
    const struct {
        const wchar_t* folder;
        const wchar_t* file;
        const wchar_t* link;
    } cases[] = {
        {L"Alice (a)_files", L"report #1 100%.pdf", L"Alice%20(a)_files/report%20%231%20100%25.pdf"},
        {L"x_files", L"\x4E2D.jpg", L"x_files/\x4E2D.jpg"},
    };
    for (auto& c : cases) {
        TextBuffer link;
        // Stops the test on failure, so that link.text is not compared when no link was made.
        ASSERT_TRUE(MakeMediaLink(c.folder, c.file, link));
        EXPECT_STREQ(c.link, link.text);
        link.Free();
    }
}

} // namespace
