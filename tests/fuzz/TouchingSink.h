// The fuzz targets' sink: it touches every text of every item, so a missing terminator or a
// pointer outside the reader's buffer shows up under AddressSanitizer.
#pragma once

#include <cstring>

#include "logs/LogItem.h"

class TouchingSink : public LogSink {
  public:
    int ReceiveItem(const LogItem& item) override {
        const char* texts[] = {item.userName, item.displayName, item.chatId, item.fileName, item.chatMessage};
        for (const char* text : texts) {
            if (text)
                total += strlen(text);
        }
        return 1;
    }
    size_t total = 0;
};
