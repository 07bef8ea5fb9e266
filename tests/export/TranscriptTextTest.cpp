// A voice message's WebVTT transcript read down to its words.
#include <gtest/gtest.h>

#include <string>

#include "export/TranscriptText.h"

namespace {

std::wstring Words(const std::string& vtt) {
    TextBuffer text;
    EXPECT_TRUE(TranscriptText(vtt.data(), static_cast<uint32_t>(vtt.size()), text));
    std::wstring words = text.text ? text.text : L"";
    text.Free();
    return words;
}

TEST(TranscriptText, KeepsOnlyTheCueWords) {
    const struct {
        const char* vtt;
        const wchar_t* words;
    } cases[] = {
        {"WEBVTT\n\n00:00.000 --> 00:02.000\nHello there\n\n00:02.000 --> 00:04.000\nSee you\n",
         L"Hello there\nSee you"},
        {"\xEF\xBB\xBFWEBVTT - title\r\nKind: captions\r\n\r\n1\r\n00:00:00.000 --> 00:00:01.000 align:start\r\n"
         "<v Bob>Hi</v> &amp; <i>bye</i>\r\nsecond line\r\n",
         L"Hi & bye second line"},
        {"WEBVTT\n\nNOTE a note\nstill the note\n\nSTYLE\n::cue { color: red }\n\n00:01.000 --> 00:02.000\n"
         "\xE4\xBD\xA0\xE5\xA5\xBD\n",
         L"\x4F60\x597D"},
        {"WEBVTT\n", L""},
        {"", L""},
        {"not a transcript at all", L""},
        {"WEBVTT\n\n00:00.000 --> 00:01.000\n1 &lt; 2\n", L"1 < 2"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.words, Words(c.vtt)) << c.vtt;
}

TEST(TranscriptText, ALongTranscriptIsCut) {
    std::string vtt = "WEBVTT\n\n00:00.000 --> 00:01.000\n" + std::string(kTranscriptLimit + 100, 'w') + "\n";
    std::wstring words = Words(vtt);
    EXPECT_EQ(static_cast<size_t>(kTranscriptLimit) + 1, words.size());
    EXPECT_EQ(L'\x2026', words.back());
}

} // namespace
