#include "report/ReportListView.h"

#include "settings/ConfigFile.h"

void ReportListView::ExchangeColumnSettings(ConfigFile& config) {
    if (config.saving)
        CaptureColumnLayout(columnLayout);
    // The value is the layout entries as they lie in memory; a list that has no layout yet
    // exchanges an empty value rather than bytes it does not have.
    int count = columnLayout.entries ? columnCount : 0;
    if (count > columnLayout.count)
        count = columnLayout.count;
    int hadText = config.ExchangeBytes(L"Columns", columnLayout.entries,
                                       count * static_cast<int>(sizeof(ColumnPlacement)));
    config.ExchangeInt(L"Sort", sortCode, 0);
    if (!config.saving && hadText)
        ApplyColumnLayout(columnLayout);
}
