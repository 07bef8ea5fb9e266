// The words of a voice message's transcript, a WebVTT file: the text of its cues, one cue a line,
// without the header, the cue numbers and times, NOTE, STYLE and REGION blocks or the voice and
// style tags inside a cue.
//     TranscriptText(bytes, size, text);   // "Hello there\nSee you"
#pragma once

#include <cstdint>

#include "common/TextBuffer.h"

// A transcript shown on a page is cut after this many characters, with "…".
constexpr int kTranscriptLimit = 4000;

// Replaces out with the cue texts of the UTF-8 file bytes; false when out of memory.
bool TranscriptText(const char* bytes, uint32_t size, TextBuffer& out);
