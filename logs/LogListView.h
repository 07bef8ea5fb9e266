// The report list of history entries: the sink of every load, the nine log columns, and the
// page frame of its HTML exports.
#pragma once

#include "logs/ConversationFilter.h"
#include "logs/ConversationNames.h"
#include "logs/FindMemo.h"
#include "logs/LogItem.h"
#include "logs/LogRow.h"
#include "report/ReportListView.h"

class LogListView;
struct MediaPage;

// Hands every item a reader delivers to the list.
class LogListSink : public LogSink {
public:
    int ReceiveItem(const LogItem& item) override;
    void ReceiveConversationName(const char* key, const char* name) override;
    void ReceiveOwner(const char* userName) override;
    LogListView* list = nullptr;
};

class LogListView : public ReportListView {
public:
    LogListView();
    ~LogListView() override;

    int GetItemImage(ReportItem* item) override;
    const wchar_t* GetProgressFormat() override;
    void WriteHtmlFooter(OutputFile& file, int format) override;
    void WriteHtmlHeader(OutputFile& file, int format) override;
    void LoadItems() override;
    int GetRecordSize() override;
    bool IsColumnSearchable(int column) override;
    SortKeyKind GetSortKeyKind(int column) override;
    uint64_t GetSortNumber(int column, ReportItem* item) override;
    bool IsItemShown(ReportItem* item, int index) override;
    bool MatchesFind(ReportItem* item, FINDREPLACEW* request) override;
    // A file row of an archive: whether the archive holds its object, and its size.
    bool GetExtraProperty(ReportItem* item, wchar_t (&label)[kLabelBufferSize],
                          wchar_t (&value)[kLabelBufferSize]) override;
    // While an export writes a page with its objects beside it: a file row's file-name cell
    // shows the object (export/MediaPage.h) instead of its name.
    void DecorateCellHtml(TextBuffer& text, ReportItem* item, int column) override;

    // The base's Initialize, then the log list's own values; control may be null.
    void InitializeLogList(HWND control, int descendingArrow);

    LogListSink sink;
    // The one conversation shown, when one is chosen; not stored in the configuration.
    ConversationFilter conversation;
    // What the history names conversations and people, and its owner's user name (pool index,
    // -1 when the source does not tell): for the names of conversations, never shown as rows.
    ConversationNames conversationNames;
    int32_t ownerName = -1;
    // While a split writes a conversation's HTML page: the conversation's name, which titles and
    // heads the page (null otherwise).
    const wchar_t* splitPageName = nullptr;
    // What Find learnt of each distinct text for the request it last answered (LogListFind.cpp).
    FindMemo findMemo;
    // The objects of the page being written, or null: every export without them.
    const MediaPage* mediaPage = nullptr;

protected:
    const ColumnTableEntry* GetColumnTable(int& count) override;
};
