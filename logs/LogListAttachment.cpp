// The attachment field of a file row's Properties: whether the archive holds the object and how
// large it is, or that only its name (and the size the message states) remains.
#include "logs/LogListView.h"

#include "common/BoundedText.h"
#include "lang/LanguageFile.h"
#include "logs/ArchiveMedia.h"
#include "res/resource.h"

bool LogListView::GetExtraProperty(ReportItem* item, wchar_t (&label)[kLabelBufferSize],
                                   wchar_t (&value)[kLabelBufferSize]) {
    RowMedia media;
    // Every record of the log list is a LogRow.
    if (!item || !FindRowMedia(*static_cast<LogRow*>(item), media))
        return false;
    CopyText(label, GetString(IDS_ATTACHMENT));
    wchar_t size[32];
    if (media.content.source >= 0) {
        FormatText(size, L"%I64u", static_cast<unsigned long long>(media.content.size));
        FormatText(value, GetString(IDS_ATTACHMENT_IN_ARCHIVE), size);
    } else if (media.declaredSize > 0) {
        FormatText(size, L"%I64u", static_cast<unsigned long long>(media.declaredSize));
        FormatText(value, GetString(IDS_ATTACHMENT_NOT_IN_ARCHIVE_SIZE), size);
    } else {
        CopyText(value, GetString(IDS_ATTACHMENT_NOT_IN_ARCHIVE));
    }
    return true;
}
