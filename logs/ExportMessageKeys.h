// The messages the export archives of one load have delivered, by conversation id and message id:
// a message's id is its arrival time in milliseconds and stays the same in every export of the
// account, so the same pair in two archives (or an archive and its unpacked folder) is the same
// message, listed once. Program-wide beside the media index and cleared with it at each load.
#pragma once

#include <cstdint>

namespace ExportMessageKeys {
void Clear();
// True when a store other than this one has already delivered the message; otherwise notes it for
// this store and gives false. A message without either id is never a repeat.
bool HeldByOtherStore(int32_t store, const char* conversationId, const char* messageId);
} // namespace ExportMessageKeys
