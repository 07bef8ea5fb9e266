// The log list: the sink of every load and what the report list leaves to its specialisation.
#include "logs/LogListView.h"

#include "lang/LanguageFile.h"
#include "logs/LogLoader.h"
#include "logs/StringPool.h"
#include "res/resource.h"
#include "settings/Options.h"

constexpr int kLogItemGrowStep = 64;

int LogListSink::ReceiveItem(const LogItem& item) {
    LogRow row;
    row.id = item.id;
    row.sourceKind = item.sourceKind;
    row.actionType = item.actionType;
    row.fileSize = item.fileSize;
    row.duration = item.duration;
    row.actionTime = item.actionTime;
    row.media = item.media;
    // Interned before the filter: texts of dropped items stay in the pool until the next load.
    row.userName = Utf8ToPoolIndex(item.userName);
    row.displayName = Utf8ToPoolIndex(item.displayName);
    row.fileName = Utf8ToPoolIndex(item.fileName);
    row.chatMessage = Utf8ToPoolIndex(item.chatMessage);
    row.chatId = Utf8ToPoolIndex(item.chatId);

    // Before the main window exists (and in tests) every kind is shown, as in a new option record.
    static const Options defaults;
    const Options* options = GetProgramOptions();
    bool known = row.actionType >= IncomingCall && row.actionType <= ReceiveFile;
    if (known && IsActionTypeShown(options ? *options : defaults, row.actionType) && list)
        list->AddItem(&row);
    return 1;
}

LogListView::LogListView() {
    sink.list = this;
}

LogListView::~LogListView() {
    FreeFindMemo(findMemo);
    ClearConversation(conversation);
    ClearConversationNames(conversationNames);
}

int LogListView::GetItemImage(ReportItem* item) {
    return static_cast<LogRow*>(item)->actionType - 1;
}

const wchar_t* LogListView::GetProgressFormat() {
    return GetString(IDS_LOADING_PROGRESS);
}

void LogListSink::ReceiveConversationName(const char* key, const char* name) {
    if (!list || !key || !key[0] || !name || !name[0])
        return;
    SetConversationName(list->conversationNames, Utf8ToPoolIndex(key), Utf8ToPoolIndex(name));
}

void LogListSink::ReceiveOwner(const char* userName) {
    if (list && userName && userName[0] && list->ownerName < 0)
        list->ownerName = Utf8ToPoolIndex(userName);
}

void LogListView::LoadItems() {
    StringPool::Clear();
    ClearConversationNames(conversationNames);
    ownerName = -1;
    const Options* options = GetProgramOptions();
    LoadFolder(sink, options ? options->logsFolder : L"");
    RebindConversation(conversation);
    EndProgress();
}

int LogListView::GetRecordSize() {
    return sizeof(LogRow);
}

// Find looks at every cell, hidden columns included.
bool LogListView::IsColumnSearchable(int) {
    return true;
}

// A sort prepares one key per row: the value LogRow::CompareTo orders by, or the rank of the text.
SortKeyKind LogListView::GetSortKeyKind(int column) {
    LogRow row;
    uint64_t number = 0;
    return row.GetSortNumber(column, number) ? SortKeyKind::Number : SortKeyKind::Text;
}

uint64_t LogListView::GetSortNumber(int column, ReportItem* item) {
    uint64_t number = 0;
    static_cast<LogRow*>(item)->GetSortNumber(column, number);
    return number;
}

bool LogListView::IsItemShown(ReportItem* item, int) {
    return IsInConversation(conversation, *static_cast<LogRow*>(item));
}

void LogListView::InitializeLogList(HWND control, int descendingArrow) {
    Initialize(control, descendingArrow);
    items = nullptr;
    itemGrowStep = kLogItemGrowStep;
    titleStringId = IDS_REPORT_TITLE;
}
