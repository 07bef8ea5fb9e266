// Finds the client's profile folder of the current user: the subfolder of Skype under the
// application-data folder that holds the most recently written history file.
#pragma once

constexpr int kMaxPath = 260; // path buffers: 259 characters and the terminator

// Remembers the shell's SHGetSpecialFolderPathW, looked up once at start-up (may be null).
void SetSpecialFolderPathFunction(void* function);
// The application-data folder into a buffer of kMaxPath units; false when it is not known.
bool GetAppDataFolder(wchar_t* folder);
// The newest profile folder into a buffer of kMaxPath units, or the empty text when there is none.
void FindNewestProfile(wchar_t* folder);
