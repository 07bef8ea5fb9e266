// The names main.db gives beside the history: the account's owner, group topics and the display
// names of conversations and contacts. Each is read only where its table and columns exist, and
// nothing of it can fail a load.
#pragma once

#include <sqlite3.h>

#include "logs/LogItem.h"

void ReadHistoryNames(sqlite3* db, LogSink& sink);
