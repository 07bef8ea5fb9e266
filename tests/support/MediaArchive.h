// A data-export archive whose file messages have their objects in its media folder: a picture, a
// document, a video with its poster, a voice message with its transcript, a file whose object the
// archive lacks, and names no file may carry as they are, in two conversations. The tests of the
// attachment commands and of the exports with their objects read the same fixture.
#pragma once

#include <string>
#include <vector>

struct MediaObject {
    const char* conversation; // "alice" or "bob"
    const char* type;         // the message type
    const char* docId;
    const char* originalName;  // as the message gives it (already XML-escaped)
    const char* listName;      // as the list shows it
    const char* extension;     // of the .1 member; null: the archive lacks the object
    std::string bytes;         // of the .1 member
    const char* poster;        // bytes of the .2.jpg member, or null
    const char* transcript;    // the .3.vtt member, or null
};

// The objects of the fixture, in message order.
const std::vector<MediaObject>& MediaObjects();
// The tar's bytes: messages.json and every member of media/.
std::string MediaArchiveBytes();
