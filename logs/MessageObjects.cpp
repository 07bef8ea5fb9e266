#include "logs/MessageObjects.h"

#include "logs/ExportEntries.h"

#include <cstring>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace {

constexpr unsigned kMaxListNesting = 64;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The HTML tags that show a stored object, and what kind of object each is.
struct ObjectTag {
    const char* name;
    MediaKind kind;
};
const ObjectTag kObjectTags[] = {{"img", MediaPicture}, {"video", MediaVideo}};

// The entries of a properties.files list: an object per file at depth 2.
class ListedFilesHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ListedFilesHandler> {
  public:
    ListedFilesHandler(ExportFileFound found, void* context) : found_(found), context_(context) {}

    bool Default() {
        atName_ = false;
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (atName_ && !file_.hasName) {
            CopyReplacingZeros(file_.name, sizeof(file_.name), text, length);
            file_.hasName = true;
        }
        atName_ = false;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        atName_ = depth_ == 2 && inList_ && length == 8 && memcmp(text, "fileName", 8) == 0;
        return true;
    }
    bool StartObject() {
        if (depth_ == 1 && inList_)
            file_ = ExportFile{};
        return Open(false);
    }
    bool StartArray() { return Open(depth_ == 0); }
    bool EndObject(rapidjson::SizeType) {
        --depth_;
        if (depth_ == 1 && inList_) {
            file_.kind = MediaFile;
            found_(file_, context_);
            count_++;
        }
        atName_ = false;
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        --depth_;
        atName_ = false;
        return true;
    }

    int count_ = 0;

  private:
    bool Open(bool list) {
        if (depth_ == 0)
            inList_ = list;
        atName_ = false;
        return ++depth_ < kMaxListNesting;
    }

    ExportFileFound found_;
    void* context_;
    ExportFile file_ = {};
    unsigned depth_ = 0;
    bool inList_ = false;
    bool atName_ = false;
};

} // namespace

int ForEachHtmlObject(const char* content, ExportFileFound found, void* context) {
    if (!content)
        return 0;
    int count = 0;
    for (const char* at = strchr(content, '<'); at; at = strchr(at + 1, '<')) {
        for (const ObjectTag& tag : kObjectTags) {
            size_t length = strlen(tag.name);
            if (strncmp(at + 1, tag.name, length) != 0 || !(IsBlank(at[1 + length]) || at[1 + length] == '/'))
                continue;
            const char* src;
            size_t srcLength;
            ExportFile file = {};
            if (!GetContentAttributeSpan(at, "src", src, srcLength) ||
                !ObjectIdOfLink(src, srcLength, file.docId, file.docIdLength))
                continue;
            file.kind = tag.kind;
            found(file, context);
            count++;
        }
    }
    return count;
}

int ForEachListedFile(const char* filesJson, ExportFileFound found, void* context) {
    if (!filesJson)
        return 0;
    rapidjson::MemoryStream stream(filesJson, strlen(filesJson));
    ListedFilesHandler handler(found, context);
    rapidjson::Reader reader;
    reader.Parse<rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag>(stream, handler);
    return handler.count_;
}

bool HasOwnText(const char* content) {
    if (!content)
        return false;
    for (const char* at = content; *at;) {
        if (*at == '<') {
            at = ContentTagEnd(at);
            if (*at)
                at++;
        } else if (IsBlank(*at)) {
            at++;
        } else if (strncmp(at, "&nbsp;", 6) == 0) {
            at += 6;
        } else {
            return true;
        }
    }
    return false;
}
