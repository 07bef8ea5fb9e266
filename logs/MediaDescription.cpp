// The <doc_id>.json description Skype's exports store beside each object: a small JSON object
// whose "filename" is the name the file was sent under.
#include <cstring>

#include "logs/MediaIndex.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace {

constexpr unsigned kMaxDescriptionNesting = 64;

class DescriptionHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DescriptionHandler> {
  public:
    DescriptionHandler(char* name, size_t capacity) : name_(name), capacity_(capacity) {}

    bool Default() {
        atName_ = false;
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (atName_ && !found_) {
            size_t kept = length < capacity_ - 1 ? length : capacity_ - 1;
            memcpy(name_, text, kept);
            name_[kept] = 0;
            nameLength_ = kept;
            found_ = true;
        }
        atName_ = false;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        atName_ = depth_ == 1 && length == 8 && memcmp(text, "filename", 8) == 0;
        return true;
    }
    bool StartObject() { return Open(true); }
    bool StartArray() { return Open(false); }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    bool found_ = false;
    bool rootObject_ = false;
    size_t nameLength_ = 0;

  private:
    // Bounds the reader's recursion whatever the input.
    bool Open(bool object) {
        if (depth_ == 0)
            rootObject_ = object;
        atName_ = false;
        return ++depth_ < kMaxDescriptionNesting;
    }
    bool Close() {
        --depth_;
        return true;
    }

    char* name_;
    size_t capacity_;
    unsigned depth_ = 0;
    bool atName_ = false;
};

} // namespace

bool ReadDescriptionName(const char* bytes, size_t length, char* name, size_t capacity, size_t& nameLength) {
    nameLength = 0;
    if (!capacity)
        return false;
    name[0] = 0;
    rapidjson::MemoryStream stream(bytes, length);
    DescriptionHandler handler(name, capacity);
    rapidjson::Reader reader;
    bool parsed = !reader.Parse<rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag>(
                           stream, handler)
                       .IsError();
    nameLength = handler.nameLength_;
    return parsed && handler.rootObject_;
}
