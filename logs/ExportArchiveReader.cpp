#include "logs/ExportArchiveReader.h"

#include <windows.h>

#include <cwchar>

#include "logs/ArchiveMedia.h"
#include "logs/DirectoryScan.h"
#include "logs/ExportArchive.h"
#include "logs/JoinPath.h"
#include "logs/LongPath.h"
#include "logs/ProfileLocator.h"
#include "logs/SourceFile.h"

namespace {

constexpr wchar_t kTarExtension[] = L".tar";
constexpr size_t kTarExtensionLength = 4;

// Reads at 64-bit offsets: exports run to gigabytes once they hold media, and a member may start
// past 4 GiB. Sequential reads keep the system's file position instead of seeking each time.
class WindowsArchiveFile : public ArchiveFile {
  public:
    explicit WindowsArchiveFile(HANDLE file) : file_(file) {}

    // Returns fewer bytes than size only at the end of the file or on an error, and the count
    // doesn't tell which. ReadFile may deliver less than asked, so it is repeated until the buffer
    // is full.
    uint32_t ReadAt(uint64_t offset, void* buffer, uint32_t size) override {
        if (offset != position_) {
            LARGE_INTEGER to;
            to.QuadPart = static_cast<LONGLONG>(offset);
            if (to.QuadPart < 0 || !SetFilePointerEx(file_, to, nullptr, FILE_BEGIN)) {
                // After a failed seek the next call must seek again, even to the offset it last
                // read up to.
                position_ = kUnknownPosition;
                return 0;
            }
            position_ = offset;
        }
        uint32_t total = 0;
        while (total < size) {
            DWORD got = 0;
            if (!ReadFile(file_, static_cast<char*>(buffer) + total, size - total, &got, nullptr) || got == 0)
                break;
            total += got;
        }
        position_ += total;
        return total;
    }

  private:
    static constexpr uint64_t kUnknownPosition = ~0ULL;
    // Borrowed: ReadExportPath opens and closes it, so it must outlive this object.
    HANDLE file_;
    uint64_t position_ = kUnknownPosition;
};

bool NamesFile(const wchar_t* path) {
    DWORD attributes = LongPathAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The system's pattern *.tar also matches longer extensions through their short names.
bool HasTarExtension(const wchar_t* name) {
    size_t length = wcslen(name);
    // The strict comparison refuses a bare ".tar", which has no name before its extension; "A.TAR"
    // passes.
    return length > kTarExtensionLength && _wcsicmp(name + length - kTarExtensionLength, kTarExtension) == 0;
}

// A tar's media are its own members; the media of a messages.json are those of its folder,
// given by the caller.
void ReadExportPath(LogSink& sink, const wchar_t* path, ExportFileForm form, const ExportMediaTarget* media) {
    HANDLE file = OpenSourceFile(sink, path, FILE_FLAG_SEQUENTIAL_SCAN);
    if (file == INVALID_HANDLE_VALUE)
        return;
    ExportMediaTarget tarMedia;
    if (!media && BeginTarMedia(path, tarMedia))
        media = &tarMedia;
    WindowsArchiveFile archive(file);
    if (!ReadExportFile(archive, form, sink, media))
        CountUnreadableSource(sink, path);
    CloseHandle(file);
}

} // namespace

void ReadExportArchive(LogSink& sink, const wchar_t* path) {
    BeginArchiveLoad();
    ReadExportPath(sink, path, TarOrMessages, nullptr);
}

bool ReadExportArchives(LogSink& sink, const wchar_t* folder) {
    BeginArchiveLoad();
    if (folder[0] && NamesFile(folder)) {
        ReadExportPath(sink, folder, TarOrMessages, nullptr);
        return true;
    }
    wchar_t messagesPath[kLongPathSize];
    if (JoinPath(messagesPath, folder, L"messages.json") && NamesFile(messagesPath)) {
        // An unpacked export keeps its objects in media\ beside messages.json.
        ExportMediaTarget folderMedia;
        bool unreadable = false;
        bool indexed = BeginFolderMedia(folder, folderMedia, unreadable);
        ReadExportPath(sink, messagesPath, MessagesOnly, indexed ? &folderMedia : nullptr);
        if (unreadable) {
            wchar_t mediaFolder[kLongPathSize];
            CountUnreadableSource(sink, JoinPath(mediaFolder, folder, L"media") ? mediaFolder : folder);
        }
    }
    DirectoryScan scan(folder, L"*.tar");
    while (scan.Next()) {
        if (scan.entryPath[0] && !scan.IsDirectory() && HasTarExtension(scan.entry.cFileName))
            ReadExportPath(sink, scan.entryPath, TarOnly, nullptr);
    }
    return false;
}
