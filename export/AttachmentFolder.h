// The program's own temporary folder for the attachments it opens: made under the system's
// temporary folder the first time one is opened, and removed with its copies when the window
// closes, as the HTML report file is deleted.
//     wchar_t folder[kMaxPath];
//     if (MakeAttachmentCopyFolder(folder)) ... copy the attachment into it, open it
#pragma once

#include "logs/ProfileLocator.h"

// A new empty folder inside the program's temporary folder for one opened copy, so every copy
// keeps its own name even when a copy of that name is still open. False with the system's last
// error set when neither can be made.
bool MakeAttachmentCopyFolder(wchar_t (&folder)[kMaxPath]);
// Removes the copies, their folders and the program's temporary folder. A copy that a viewer
// still holds open stays, with its folder.
void RemoveAttachmentFolder();
