// The plain text of the client's stored chat markup, on texts written by the client (the sample
// profiles' body_xml and the data export's content) and on markup that cannot be read.
#include "logs/PlainText.h"

#include <gtest/gtest.h>

#include <string>

#include "common/TextBuffer.h"

namespace {

// Runs tables of chat markup and expected text through the converter, together with the checks
// that decide whether converting is needed and how a list cell shows line breaks. Plain is the
// common path of the table tests: it converts one markup into a fresh TextBuffer, copies the
// result to a std::wstring and frees the buffer. Narrow serves the failure messages. The remaining
// tests call the buffer and list functions directly, because they depend on earlier content or on
// a capacity.
std::wstring Plain(const std::wstring& markup) {
    TextBuffer out;
    EXPECT_TRUE(AppendPlainText(markup.c_str(), static_cast<int>(markup.size()), out));
    // The pointer is tested because building a std::wstring from null is undefined.
    std::wstring text = out.text ? out.text : L"";
    // The copy above ends at the first NUL while Length() is the buffer's own count, so equal
    // sizes show that the count is right and no NUL sits inside the text.
    EXPECT_EQ(static_cast<size_t>(out.Length()), text.size());
    out.Free();
    return text;
}

// Makes a row readable in a narrow message stream: each unit from 0x80 up becomes one '?', so a
// surrogate pair prints as two.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace

// The quote rows belong together: "old words" directly followed by "new words" gets a \r\n added,
// a quote followed by \n gets no second one, and a quote with nothing behind it gets none. Every
// break comes out as \r\n, whether it went in as \n, \r, \r\n or a numeric reference.
TEST(PlainText, MarkupOfTheClientGivesTheTextItShows) {
    const struct {
        const wchar_t* markup;
        const wchar_t* plain;
    } cases[] = {
        // From the sample profiles.
        {L"hey whats up", L"hey whats up"},
        {L"let&apos;s me show you some smileys as well", L"let's me show you some smileys as well"},
        {L"<ss type=\"poolparty\">(poolparty)</ss>", L"(poolparty)"},
        {L"hahaha, that is funny <ss type=\"smile\">:)</ss>", L"hahaha, that is funny :)"},
        {L"<a href=\"https://www.dropbox.com/s/3t95y5d8j64azsj/Recipes.docx\">"
         L"https://www.dropbox.com/s/3t95y5d8j64azsj/Recipes.docx</a>",
         L"https://www.dropbox.com/s/3t95y5d8j64azsj/Recipes.docx"},
        // The client shows the bold word; the asterisks typed around it are not shown.
        {L"Okay now I am going to add you to the same conference but <b raw_pre=\"*\" raw_post=\"*\">I</b> "
         L"will be the one doing it instead.",
         L"Okay now I am going to add you to the same conference but I will be the one doing it instead."},
        {L"the ONLY time you see a &quot;X has created a group conversation with Y, ...&quot; message; "
         L"there&apos;s NOTHING",
         L"the ONLY time you see a \"X has created a group conversation with Y, ...\" message; there's "
         L"NOTHING"},
        // From the data export.
        {L"fixed<e_m ts=\"1\" a=\"x\" t=\"61\"/>", L"fixed"},
        {L"edited twice<e_m a=\"alice\" ts_ms=\"1700000000000\" t=\"61\"/><e_m a=\"alice\" t=\"61\"/>",
         L"edited twice"},
        {L"<at id=\"8:live:.cid.d3m0c0ffee\">Demo User</at> look at this", L"Demo User look at this"},
        {L"<s raw_pre=\"~\" raw_post=\"~\">wrong</s> right", L"wrong right"},
        {L"<i raw_pre=\"_\" raw_post=\"_\">maybe</i> later", L"maybe later"},
        {L"it&#39;s fine", L"it's fine"},
        {L"5&#176; &#x4E2D;&#X6587; &#128514;", L"5\x00B0 \x4E2D\x6587 \xD83D\xDE02"},
        {L"&lt;script&gt;alert(1)&lt;/script&gt; &amp; more", L"<script>alert(1)</script> & more"},
        // Escaped once by the client: decoded once, the rest stays text.
        {L"&amp;lt;b&amp;gt;", L"&lt;b&gt;"},
        // A quote without the legacy text gets a line break before the reply.
        {L"<quote author=\"8:alice.wong\" timestamp=\"1700000000\">old words</quote>new words",
         L"old words\r\nnew words"},
        // The legacy text names the quote's author and time and ends it, as older clients showed it.
        {L"<quote author=\"8:alice\" authorname=\"Alice\" timestamp=\"1700000000\" conversation=\"8:bob\">"
         L"<legacyquote>[1700000000] Alice: </legacyquote>old words<legacyquote>\n\n&lt;&lt;&lt; "
         L"</legacyquote>"
         L"</quote>new words",
         L"[1700000000] Alice: old words\r\n\r\n<<< new words"},
        {L"<quote author=\"8:a\">only the quote</quote>", L"only the quote"},
        {L"<quote author=\"8:a\">one</quote>\nreply", L"one\r\nreply"},
        // Line breaks, as the client stores them or as references.
        {L"one\ntwo", L"one\r\ntwo"},
        {L"one\r\ntwo\n\nthree", L"one\r\ntwo\r\n\r\nthree"},
        {L"one\rtwo", L"one\r\ntwo"},
        {L"a&#13;&#10;b&#10;c", L"a\r\nb\r\nc"},
        {L"<b raw_pre=\"*\" raw_post=\"*\">a\nb</b>", L"a\r\nb"},
        // File messages show their file names.
        {L"<URIObject uri=\"https://x/1\" type=\"File.1\" doc_id=\"0-a\">To view this file, go to: x"
         L"<OriginalName v=\"report.pdf\"/><FileSize v=\"447\"/></URIObject>",
         L"report.pdf"},
        {L"<URIObject type=\"Picture.1\" uri=\"u\"><meta type=\"photo\" "
         L"originalName=\"beach.jpg\"/></URIObject>",
         L"beach.jpg"},
        {L"<URIObject><OriginalName v=\"a &amp; b &#x4E2D;.txt\"/></URIObject>", L"a & b \x4E2D.txt"},
        {L"<files alt=\"x\"><file size=\"10\" url=\"u\">a.txt</file><file size=\"20\">b.txt</file></files>",
         L"a.txt\r\nb.txt"},
        {L"<URIObject/>", L""},
        // A file message that names no file keeps the text it has.
        {L"<URIObject uri=\"x\">To view this file, go to: x</URIObject>", L"To view this file, go to: x"},
        {L"", L""},
    };
    // One side is a std::wstring, so the characters are compared and not the addresses. The markup
    // is streamed because all rows fail at this same place.
    for (const auto& c : cases)
        EXPECT_EQ(c.plain, Plain(c.markup)) << Narrow(c.markup);
}

TEST(PlainText, WhatCannotBeReadStaysAsItIs) {
    const struct {
        const wchar_t* markup;
        const wchar_t* plain;
    } cases[] = {
        {L"a < b and c > d", L"a < b and c > d"},
        {L"I <3 you", L"I <3 you"},
        {L"x <", L"x <"},
        {L"tail <b unterminated", L"tail <b unterminated"},
        {L"<b>bold</b", L"bold</b"},
        {L"</>", L"</>"},
        {L"<a href=\"x>y\">x&gt;y</a>", L"x>y"},
        {L"<a href=\"unclosed>link</a>", L"<a href=\"unclosed>link"},
        {L"AT&T & co", L"AT&T & co"},
        {L"&amp", L"&amp"},
        {L"&bogus; &NBSP; &nbsp &#; &#x; &#0; &#xD800; &#x110000; &#12a; &verylongname;",
         L"&bogus; &NBSP; &nbsp &#; &#x; &#0; &#xD800; &#x110000; &#12a; &verylongname;"},
        // Never closed: a comment, a section, a quoted value, a style element. Nothing is lost.
        {L"a <!-- b", L"a <!-- b"},
        {L"a <![CDATA[ b", L"a <![CDATA[ b"},
        {L"<u title='open <b title=\"a>b\">t</b>", L"<u title='open t"},
        {L"<style>p { color: red }", L"p { color: red }"},
        // A quote opens a value only after "=": an apostrophe in an unquoted value is text.
        {L"<a title=it's href=x>it's</a> ok", L"it's (x) ok"},
        {L"&#1234567890;", L"&#1234567890;"},
        {L"&&amp;", L"&&"},
        {L"\x54C8\x54C8 &lt;3 \xD83D\xDE02", L"\x54C8\x54C8 <3 \xD83D\xDE02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.plain, Plain(c.markup)) << Narrow(c.markup);
}

// What a reader of a plain text needs that the markup only shows: a link's address, an emoticon
// without text, a non-breaking space, a section's text, the name of a file known by its title.
TEST(PlainText, WhatTheMarkupMeansIsKept) {
    const struct {
        const wchar_t* markup;
        const wchar_t* plain;
    } cases[] = {
        {L"see <a href=\"https://example.org/?a=1&amp;b=2\">this link</a>",
         L"see this link (https://example.org/?a=1&b=2)"},
        {L"<a href=\"https://example.org/\">https://example.org/</a>", L"https://example.org/"},
        {L"<a href=\"http://www.example.org\">www.example.org</a>", L"www.example.org"},
        {L"<a href=\"https://example.org/\">https://example.org</a>", L"https://example.org"},
        {L"<a href=\"mailto:jane@example.org\">jane@example.org</a>", L"jane@example.org"},
        {L"<a href=\"https://example.org\"></a>", L"https://example.org"},
        {L"<a href=\"https://a\nb\">text</a>", L"text (https://ab)"},
        {L"<a name=\"top\">anchor</a>", L"anchor"},
        // A link left open ends with the text; a link opened inside another ends that one.
        {L"<a href=\"x\">one<a href=\"y\">two</a>", L"one (x)two (y)"},
        {L"<a href=\"x\">open", L"open (x)"},
        {L"I <ss type=\"heart\"/> you", L"I (heart) you"},
        {L"<ss type=\"heart\"></ss>", L"(heart)"},
        {L"<ss type=\"smile\">:)</ss>", L":)"},
        {L"<ss type=\"\"/>x", L"x"},
        {L"a&nbsp;b", L"a b"},
        {L"<![CDATA[raw <b>]]>", L"raw <b>"},
        {L"x<![CDATA[]]>y", L"xy"},
        {L"<URIObject type=\"Video.1/Message.1\" uri=\"https://x/1\"><Title>Title: holiday.mp4</Title></URIObject>",
         L"holiday.mp4"},
        {L"<URIObject uri=\"u\"><Title>Title: a &amp; b.mp4</Title><Description>Description: "
         L"x</Description></URIObject>",
         L"a & b.mp4"},
        {L"<URIObject uri=\"u\"><Title>Title: </Title>To view this file, go to: u</URIObject>",
         L"Title: To view this file, go to: u"},
        // Lists whose elements never close, and names that the old reader took to the end.
        {L"<files><file size=\"1\">a.txt<file size=\"2\">b&amp;c.txt</file></files>", L"a.txt\r\nb&c.txt"},
        {L"<files><file>a.txt", L"a.txt"},
        {L"<files><file <file>x", L"x"},
        {L"<URIObject><meta type=\"photo\" originalName=\"one.jpg\"/><meta originalName=\"two.jpg\"/></URIObject>",
         L"one.jpg"},
        {L"<uriobject><originalname v=\"lower.txt\"/></uriobject>", L"lower.txt"},
        // A title beside a name: the name, as before.
        {L"<URIObject><Title>Title: t.mp4</Title><OriginalName v=\"n.mp4\"/></URIObject>", L"n.mp4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.plain, Plain(c.markup)) << Narrow(c.markup);
}

// The HTML of newer clients read as a page shows it; the old markup's rules hold in it too.
TEST(PlainText, HtmlReadsAsThePageShowsIt) {
    const struct {
        const wchar_t* markup;
        const wchar_t* plain;
    } cases[] = {
        {L"<p>Hello</p><p>World</p>", L"Hello\r\nWorld"},
        {L"<div>one</div>two<div>three</div>", L"one\r\ntwo\r\nthree"},
        {L"a<br>b<br/>c<BR />d", L"a\r\nb\r\nc\r\nd"},
        {L"a<br><br>b", L"a\r\n\r\nb"},
        {L"<p>a<br></p><p>b</p>", L"a\r\nb"},
        {L"<p>a</p><br><p>b</p>", L"a\r\n\r\nb"},
        {L"<ul><li>one</li><li>two</li></ul>after", L"one\r\ntwo\r\nafter"},
        {L"<P>Upper</P><DIV>case</DIV>", L"Upper\r\ncase"},
        {L"<p></p><p>&nbsp;</p><div><div>deep</div></div>", L" \r\ndeep"},
        {L"<p>line</p>\n<p>next</p>", L"line\r\nnext"},
        {L"<div>\n  <p>one</p> <p>two</p>\r\n</div>\n", L"one\r\ntwo"},
        {L"<p>one</p>\n\n<p>two</p>", L"one\r\ntwo"},
        {L"<p>one</p><p>&nbsp;</p><p>two</p>", L"one\r\n \r\ntwo"},
        {L"<p><b>bold</b> <i>it</i> <span style=\"color:red\">red</span></p>", L"bold it red"},
        {L"<p>Hi <at id=\"8:live:.cid.1\">Jane Doe</at>!</p>", L"Hi Jane Doe!"},
        {L"<p>see <a href=\"https://example.org\" rel=\"noreferrer noopener\" target=\"_blank\" "
         L"title=\"https://example.org\">https://example.org</a></p>",
         L"see https://example.org"},
        {L"<p><a href=\"https://example.org/doc\">the doc</a></p>", L"the doc (https://example.org/doc)"},
        {L"&copy; &eacute;&Eacute; &times;&divide; &yuml; &hellip; &mdash;&ndash; &lsquo;&rsquo;&ldquo;&rdquo; "
         L"&euro; &trade; &bull; &#x1F600; &#233;",
         L"\x00A9 \x00E9\x00C9 \x00D7\x00F7 \x00FF \x2026 \x2014\x2013 \x2018\x2019\x201C\x201D \x20AC \x2122 "
         L"\x2022 \xD83D\xDE00 \x00E9"},
        {L"<p>a<img src=\"https://x/v1/objects/0-a/views/imgo\" itemtype=\"http://schema.skype.com/AMSImage\">b</p>",
         L"ab"},
        {L"ok <img itemtype=\"http://schema.skype.com/Emoji\" alt=\"\xD83D\xDE00\" src=\"e.png\">",
         L"ok \xD83D\xDE00"},
        // A reply's quoted copy, then the reply on a line of its own.
        {L"<blockquote itemtype=\"http://schema.skype.com/Reply\" itemid=\"1700000000123\"><b>Jane</b>"
         L"<p>the question</p></blockquote><p>the answer</p>",
         L"Jane\r\nthe question\r\nthe answer"},
        {L"<style>p { color: red }</style><p>text</p><script>alert(\"<p>\")</script>!", L"text\r\n!"},
        {L"a<!-- hidden <b> -->b<!---->c", L"abc"},
        {L"<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>x</p></body></html>", L"x"},
        {L"<?xml version=\"1.0\"?><p>x</p>", L"x"},
        {L"<p title=unquoted class=x>t</p>", L"t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.plain, Plain(c.markup)) << Narrow(c.markup);
}

// Long and deeply nested texts come out whole; how fast is what tools/plaintext-bench.sh shows.
TEST(PlainText, LongAndNestedTextsComeOutWhole) {
    auto nested = [](const wchar_t* open, const wchar_t* close) {
        std::wstring markup;
        for (int i = 0; i < 1000; i++)
            markup += open;
        markup += L"x";
        for (int i = 0; i < 1000; i++)
            markup += close;
        return markup;
    };
    const struct {
        const wchar_t* open;
        const wchar_t* close;
        std::wstring plain;
    } cases[] = {
        {L"<b>", L"</b>", L"x"},
        {L"<blockquote>", L"</blockquote>", L"x"},
        {L"<span style=\"a:b\">", L"</span>", L"x"},
        // Each link opened ends the one before it, which has no text and so shows its address.
        {L"<a href=\"h\">", L"</a>", std::wstring(999, L'h') + L"x (h)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.plain, Plain(nested(c.open, c.close))) << Narrow(c.open);
    // A text of 32,767 units of tags that never close stays as it is, pairs and all.
    std::wstring hostile;
    while (hostile.size() + 13 <= 32767)
        hostile += L"<a </a <!a \xD83D\xDE02";
    EXPECT_EQ(hostile, Plain(hostile));
}

// A lone > needs no rendering, while <, & and either line break character do.
TEST(PlainText, OnlyMarkupOrLineBreaksNeedRendering) {
    const struct {
        const wchar_t* text;
        bool plain;
    } cases[] = {
        {L"", true},          {L"hey whats up", true}, {L"\x54C8\x54C8\x54C8 \xD83D\xDE02", true},
        {L"a > b", true},     {L"let&apos;s", false},  {L"<ss type=\"smile\">:)</ss>", false},
        {L"one\ntwo", false}, {L"one\rtwo", false},
    };
    for (const auto& c : cases) {
        std::wstring text = c.text;
        EXPECT_EQ(c.plain, IsPlainAlready(text.c_str(), static_cast<int>(text.size()))) << Narrow(text);
        // A text reported as plain must pass through the converter unchanged, or a caller that
        // skips the conversion would show something different.
        if (c.plain) {
            EXPECT_EQ(text, Plain(text)) << Narrow(text);
        }
    }
}

// Converts twice into one buffer that already holds "head:", so each result must land behind the
// earlier text without replacing it.
TEST(PlainText, AppendsToWhatTheBufferHolds) {
    TextBuffer out;
    ASSERT_TRUE(out.Append(L"head:"));
    std::wstring markup = L"<b>x</b>&amp;y";
    ASSERT_TRUE(AppendPlainText(markup.c_str(), static_cast<int>(markup.size()), out));
    EXPECT_EQ(std::wstring(L"head:x&y"), out.text);
    // A file message shows its file names in place of its other text; here that must not touch
    // what the buffer held before, and no break is put in front of the name.
    std::wstring file = L"<files><file size=\"1\">f.txt</file></files>";
    ASSERT_TRUE(AppendPlainText(file.c_str(), static_cast<int>(file.size()), out));
    EXPECT_EQ(std::wstring(L"head:x&yf.txt"), out.text);
    out.Free();
}

TEST(PlainText, ListCellsShowEachLineBreakAsOneMark) {
    const struct {
        const wchar_t* text;
        // Counted in wchar_t with the terminator included, and at most 16, the size of the buffer
        // below. With 4, "ab\r\ncd" keeps a, b and one mark; with 4, "a\r\n" plus a pair has one
        // unit left, too few for the pair, which fits with 5.
        int capacity;
        // The literals are split behind \x21B5 where a b follows, since the compiler would
        // otherwise read that letter as another hex digit.
        const wchar_t* list;
    } cases[] = {
        {L"a\r\nb", 16,
         L"a\x21B5"
         L"b"},
        {L"a\r\n\r\nb\r\n", 16,
         L"a\x21B5\x21B5"
         L"b\x21B5"},
        {L"lone\ror\nbreaks", 16,
         L"lone\x21B5or\x21B5"
         L"breaks"},
        {L"none", 16, L"none"},
        // Cut to the buffer, and never between the halves of a pair.
        {L"ab\r\ncd", 4, L"ab\x21B5"},
        {L"a\r\n\xD83D\xDE02", 4, L"a\x21B5"},
        {L"a\r\n\xD83D\xDE02", 5, L"a\x21B5\xD83D\xDE02"},
        {L"", 1, L""},
    };
    for (const auto& c : cases) {
        std::wstring text = c.text;
        EXPECT_EQ(text.find_first_of(L"\r\n") != std::wstring::npos,
                  HasLineBreak(text.c_str(), static_cast<int>(text.size())));
        wchar_t buffer[16];
        // Both sides are pointers, so this checks that the function returns the very buffer it was
        // given; the call also fills it for the next check.
        EXPECT_EQ(buffer, CopyListText(text.c_str(), buffer, c.capacity));
        EXPECT_EQ(std::wstring(c.list), buffer) << Narrow(text) << " " << c.capacity;
    }
}
