// TEMPORARY: placeholders so the library links while the settings are written. Replaced by the
// settings' own files.
#include "report/ReportListView.h"
#include "settings/ConfigFile.h"
#include "settings/Options.h"

static Options* programOptions;
bool IsActionTypeShown(const Options&, int actionType) { return actionType >= 1 && actionType <= 5; }
Options* GetProgramOptions() { return programOptions; }
void SetProgramOptions(Options* options) { programOptions = options; }
void ReportListView::ExchangeColumnSettings(ConfigFile&) {}
void LoadSaveSettings(MainWindow&, bool) {}
void ApplyWindowPos(MainWindow&) {}
