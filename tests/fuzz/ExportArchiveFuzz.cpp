// libFuzzer target for the data-export reader: the input is a whole file, read as a tar when it
// starts with a tar header and as messages.json otherwise, through a file that reads exactly the
// input's bytes, so AddressSanitizer reports any read past them.
#include <cstring>

#include "logs/ExportArchive.h"
#include "logs/ExportMessageKeys.h"
#include "logs/MediaIndex.h"
#include "tests/fuzz/TouchingSink.h"

namespace {

class InputFile : public ArchiveFile {
  public:
    InputFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t ReadAt(uint64_t offset, void* buffer, uint32_t size) override {
        if (offset >= size_)
            return 0;
        uint64_t left = size_ - offset;
        uint32_t count = left < size ? static_cast<uint32_t>(left) : size;
        memcpy(buffer, data_ + offset, count);
        return count;
    }

  private:
    const uint8_t* data_;
    size_t size_;
};

// Also looks up every file row's object, as the window does.
class MediaTouchingSink : public TouchingSink {
  public:
    int ReceiveItem(const LogItem& item) override {
        TouchingSink::ReceiveItem(item);
        if (const MediaObject* object = MediaIndex::ObjectAt(item.media)) {
            const char* docId = MediaIndex::Text(object->docId);
            if (docId)
                total += strlen(docId);
            if (const StoredObject* stored = MediaIndex::FindStored(object->store, docId, object->docIdLength))
                total += strlen(stored->contentExtension) + static_cast<size_t>(stored->content.size & 1);
        }
        return 1;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputFile file(data, size);
    MediaTouchingSink sink;
    // Each input starts from an empty index, with its media filed as a load files them.
    MediaIndex::Clear();
    ExportMessageKeys::Clear();
    ExportMediaTarget media = {MediaIndex::AddStore(), MediaIndex::AddSource(L"input.tar")};
    ReadExportFile(file, TarOrMessages, sink, &media);
    return 0;
}
