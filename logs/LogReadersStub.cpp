// TEMPORARY: placeholders so the library links while the readers are written. Replaced by the
// readers' own files.
#include "logs/LogItem.h"
#include "logs/LogLoader.h"
#include "logs/ProfileLocator.h"

void ClearLogItem(LogItem& item) { item = LogItem{}; }
int LogSink::ReceiveItem(const LogItem&) { return 1; }
FILETIME UnixTimeToFileTime(uint32_t) { return FILETIME{}; }
void LoadFolder(LogSink& sink, const wchar_t*) { sink.lockedFileCount = 0; }
void SetSpecialFolderPathFunction(void*) {}
bool GetAppDataFolder(wchar_t* folder) { folder[0] = 0; return false; }
void FindNewestProfile(wchar_t* folder) { folder[0] = 0; }
