// The two commands on a file row of an export archive whose object the archive holds: open a copy
// with the shell's default program (never a type that the shell would run), and save the object
// through a save dialog on its original name. Both act on the one selected row.
#pragma once

#include <windows.h>

#include "logs/ArchiveMedia.h"

class MainWindow;
class ReportListView;

constexpr int kAttachmentNameSize = 160; // a cleaned name with its extension, terminator included

// The object of the list's one selected row; false when not exactly one row is selected, when it
// is no file row of an archive, or (with contentOnly) when the archive lacks its object.
bool GetSelectedAttachment(ReportListView& list, RowMedia& media, bool contentOnly);
// The name a copy of the object is written under: the row's name cleaned into one file name
// (the object's own extension when the name has none), at most limit characters before its
// extension.
void MakeAttachmentName(const RowMedia& media, int limit, wchar_t (&name)[kAttachmentNameSize]);

void OpenSelectedAttachment(MainWindow& window);
void SaveSelectedAttachment(MainWindow& window);
// Enables both commands on menu (the menu bar or the context menu) by the selected row.
void UpdateAttachmentCommands(MainWindow& window, HMENU menu);
