// The nine columns of the log list; the table order is the column index and the default order.
#include "logs/LogListView.h"

#include "res/resource.h"

constexpr int kLogColumnMask = LVCF_WIDTH | LVCF_TEXT;
constexpr int kShortTabular = 20; // characters in the tabular text format
constexpr int kLongTabular = 120;

static const ColumnTableEntry kLogColumns[] = {
    {0, kLogColumnMask, LVCFMT_LEFT, 110, IDS_COLUMN_RECORD_NUMBER, L"", 1, kShortTabular},
    {1, kLogColumnMask, LVCFMT_LEFT, 110, IDS_COLUMN_ACTION_TYPE, L"", 1, kShortTabular},
    {2, kLogColumnMask, LVCFMT_LEFT, 120, IDS_COLUMN_ACTION_TIME, L"", 1, kShortTabular},
    {3, kLogColumnMask, LVCFMT_LEFT, 150, IDS_COLUMN_USER_NAME, L"", 1, kShortTabular},
    {4, kLogColumnMask, LVCFMT_LEFT, 180, IDS_COLUMN_DISPLAY_NAME, L"", 1, kShortTabular},
    {5, kLogColumnMask, LVCFMT_LEFT, 100, IDS_COLUMN_DURATION, L"", 1, kShortTabular},
    {6, kLogColumnMask, LVCFMT_LEFT, 350, IDS_COLUMN_CHAT_MESSAGE, L"", 1, kLongTabular},
    {7, kLogColumnMask, LVCFMT_LEFT, 150, IDS_COLUMN_CHAT_ID, L"", 1, kLongTabular},
    {8, kLogColumnMask, LVCFMT_LEFT, 300, IDS_COLUMN_FILE_NAME, L"", 1, kLongTabular},
};

const ColumnTableEntry* LogListView::GetColumnTable(int& count) {
    count = static_cast<int>(sizeof(kLogColumns) / sizeof(kLogColumns[0]));
    return kLogColumns;
}
