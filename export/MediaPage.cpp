#include "export/MediaPage.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "common/BoundedText.h"
#include "export/ExportCells.h"
#include "export/HistorySourceFile.h"
#include "export/MediaCopy.h"
#include "export/MediaFileName.h"
#include "export/MediaMarkup.h"
#include "export/TranscriptText.h"
#include "lang/LanguageFile.h"
#include "logs/ArchiveMedia.h"
#include "logs/JoinPath.h"
#include "logs/LogListView.h"
#include "logs/ProfileLocator.h"
#include "res/resource.h"

namespace {

// Room a name needs beyond its base in a path: " (1234567)" and the extension.
constexpr int kNameRoom = 10 + kMediaExtensionSize;
// A transcript is a few lines of text; a larger member is read only this far.
constexpr uint32_t kTranscriptBytes = 64 * 1024;
// A cell is written as one line of at most 8191 characters: a transcript that would not fit with
// the links is left out of the page.
constexpr int kMaxCellMarkup = 7000;
constexpr wchar_t kPosterSuffix[] = L".poster";
constexpr wchar_t kPosterExtension[] = L".jpg";

struct Copier {
    MediaPage* page;
    const wchar_t* pageFolder;
    const wchar_t* folderName;
    const wchar_t* logsFolder;
    wchar_t folder[kMaxPath];
    int limit = 0;
    bool folderReady = false;
    bool folderExisted = false;
    FileNameSet taken;
    TextBuffer link, posterLink, transcript, cell;
    MediaReader reader;
    HistorySources sources; // the load's files, gathered when the folder was there before

    ~Copier() {
        CloseMediaReader(reader);
        FreeHistorySources(sources);
        FreeFileNames(taken);
        link.Free();
        posterLink.Free();
        transcript.Free();
        cell.Free();
    }

    bool MakeFolder() {
        if (folderReady)
            return true;
        if (!CreateDirectoryW(folder, nullptr)) {
            DWORD error = GetLastError();
            DWORD attributes = GetFileAttributesW(folder);
            if (error != ERROR_ALREADY_EXISTS || attributes == INVALID_FILE_ATTRIBUTES ||
                !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                CopyText(page->failedPath, folder);
                page->failedOnFolder = true;
                SetLastError(error);
                return false;
            }
            folderExisted = true;
            // A folder that was there may hold anything, a history file among it: its names are
            // checked against the load's files, gathered here once.
            if (!CollectHistorySources(logsFolder, sources)) {
                CopyText(page->failedPath, folder);
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return false;
            }
        }
        folderReady = true;
        return true;
    }

    // Claims a name for base + extension and copies member there; name gets the name.
    bool Copy(const MediaMember& member, const wchar_t* base, const wchar_t* extension,
              wchar_t (&name)[kConversationFileSize]) {
        wchar_t path[kMaxPath];
        if (!ClaimFileName(taken, base, extension, name)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
        if (!MakeFolder())
            return false;
        if (!JoinPath(path, folder, name)) {
            CopyText(page->failedPath, folder);
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        CopyText(page->failedPath, path);
        if (folderExisted && IsHistorySource(sources, path)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        if (!CopyMediaToFile(reader, member, path))
            return false;
        page->failedPath[0] = L'\0';
        return true;
    }

    bool ReadTranscript(const MediaMember& member) {
        ClearText(transcript);
        if (member.source < 0)
            return true;
        uint32_t capacity = member.size < kTranscriptBytes ? static_cast<uint32_t>(member.size) : kTranscriptBytes;
        char* bytes = static_cast<char*>(std::malloc(capacity ? capacity : 1));
        if (!bytes) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
        uint32_t read = ReadMediaMember(member, bytes, capacity);
        bool ok = TranscriptText(bytes, read, transcript);
        std::free(bytes);
        if (!ok)
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return ok;
    }

    // The row's object (and its poster) copied, and its cell built in cell.
    bool CopyRow(const RowMedia& media) {
        wchar_t base[kConversationFileBaseSize];
        wchar_t extension[kMediaExtensionSize];
        wchar_t name[kConversationFileSize];
        MediaCellParts parts = {media.kind, media.originalName, nullptr, nullptr, nullptr, nullptr};
        wchar_t missing[kLabelBufferSize];
        if (media.content.source >= 0) {
            MakeMediaBaseName(media.originalName, media.contentExtension, limit, base, extension);
            if (!Copy(media.content, base, extension, name) || !MakeMediaLink(folderName, name, link))
                return false;
            parts.link = TextOf(link);
            if (media.kind == MediaVideo && media.poster.source >= 0) {
                wchar_t posterName[kConversationFileBaseSize + 16];
                FormatText(posterName, L"%s%s%s", base, kPosterSuffix, kPosterExtension);
                MakeMediaBaseName(posterName, nullptr, limit, base, extension);
                if (!Copy(media.poster, base, extension, name) || !MakeMediaLink(folderName, name, posterLink))
                    return false;
                parts.posterLink = TextOf(posterLink);
            }
        } else {
            wchar_t size[32];
            FormatText(size, L"%I64u", static_cast<unsigned long long>(media.declaredSize));
            if (media.declaredSize > 0)
                FormatText(missing, GetString(IDS_ATTACHMENT_NOT_IN_ARCHIVE_SIZE), size);
            else
                CopyText(missing, GetString(IDS_ATTACHMENT_NOT_IN_ARCHIVE));
            parts.missing = missing;
        }
        if (media.kind == MediaVoice) {
            if (!ReadTranscript(media.transcript))
                return false;
            parts.transcript = TextOf(transcript);
        }
        bool ok = BuildMediaCell(parts, cell);
        if (ok && cell.Length() > kMaxCellMarkup) {
            parts.transcript = nullptr;
            ok = BuildMediaCell(parts, cell);
        }
        if (!ok)
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return ok;
    }
};

bool AddEntry(MediaPage& page, const ReportItem* item, int markup) {
    if (page.count == page.capacity) {
        int capacity = page.capacity ? page.capacity * 2 : 64;
        auto* entries = static_cast<MediaPageEntry*>(
            std::realloc(page.entries, static_cast<size_t>(capacity) * sizeof(MediaPageEntry)));
        if (!entries)
            return false;
        page.entries = entries;
        page.capacity = capacity;
    }
    page.entries[page.count++] = {item, markup};
    return true;
}

} // namespace

bool CopyPageMedia(ReportItem* const* items, const int* order, int count, const wchar_t* pageFolder,
                   const wchar_t* mediaFolderName, const wchar_t* logsFolder, MediaPage& page) {
    Copier copier;
    copier.page = &page;
    copier.pageFolder = pageFolder;
    copier.folderName = mediaFolderName;
    copier.logsFolder = logsFolder;
    if (!JoinPath(copier.folder, pageFolder, mediaFolderName)) {
        CopyText(page.failedPath, pageFolder);
        page.failedOnFolder = true;
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    // Every copy's full path must fit a path buffer, the longest repeated name included.
    copier.limit = kMaxPath - 1 - static_cast<int>(std::wcslen(copier.folder)) - 1 - kNameRoom;
    if (copier.limit > kConversationNameLimit)
        copier.limit = kConversationNameLimit;
    bool ok = true;
    for (int i = 0; i < count && ok; i++) {
        ReportItem* item = items[order ? order[i] : i];
        RowMedia media;
        // Every record of the log list is a LogRow.
        if (!item || !FindRowMedia(*static_cast<const LogRow*>(item), media))
            continue;
        if (copier.limit < 1) {
            CopyText(page.failedPath, copier.folder);
            page.failedOnFolder = true;
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            ok = false;
            break;
        }
        ok = copier.CopyRow(media);
        int markup = ok ? page.markups.Append(TextOf(copier.cell)) : -1;
        if (ok && (markup < 0 || !AddEntry(page, item, markup))) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            ok = false;
        }
    }
    std::sort(page.entries, page.entries + page.count,
              [](const MediaPageEntry& a, const MediaPageEntry& b) { return a.item < b.item; });
    return ok;
}

bool HasArchiveObjects(ReportItem* const* items, int count) {
    for (int i = 0; i < count; i++) {
        RowMedia media;
        // Every record of the log list is a LogRow.
        if (items[i] && FindRowMedia(*static_cast<const LogRow*>(items[i]), media) && media.content.source >= 0)
            return true;
    }
    return false;
}

const wchar_t* FindMediaMarkup(const MediaPage& page, const ReportItem* item) {
    const MediaPageEntry* begin = page.entries;
    const MediaPageEntry* end = begin + page.count;
    const MediaPageEntry* found = std::lower_bound(
        begin, end, item, [](const MediaPageEntry& entry, const ReportItem* key) { return entry.item < key; });
    if (found == end || found->item != item)
        return nullptr;
    return page.markups.Get(found->markup);
}

void FreeMediaPage(MediaPage& page) {
    std::free(page.entries);
    page.entries = nullptr;
    page.count = 0;
    page.capacity = 0;
    page.markups.Clear();
}

void LogListView::DecorateCellHtml(TextBuffer& text, ReportItem* item, int column) {
    if (!mediaPage || column != kFileNameColumn)
        return;
    const wchar_t* markup = FindMediaMarkup(*mediaPage, item);
    if (!markup)
        return;
    ClearText(text);
    text.Append(markup);
}
