// The two commands of one conversation at a time, in the View menu and the list's context menu:
// show only the conversation of the picked row (the focused row when it is selected, else the
// first selected one), and show every conversation again. The list keeps its sort order; the
// status text names the conversation while it is shown (MainWindow::UpdateStatusText).
#pragma once

#include <windows.h>

class MainWindow;

void ShowPickedConversation(MainWindow& window);
void ShowAllConversations(MainWindow& window);
// 40041 needs a picked row that names a conversation; 40042 a conversation being shown.
void UpdateConversationCommands(MainWindow& window, HMENU menu);
// The status bar's count text while a conversation is shown: string 15 with its name and the
// number of rows in place of string 4, then string 5 as usual, the name cut with an ellipsis where
// the whole would not fit in the bar's first part. The characters written; 0 while every
// conversation is shown.
int FormatConversationStatus(MainWindow& window, wchar_t* text, int capacity);
// The right edge of the status bar's counts part (its usual width while every conversation is
// shown); the credit part keeps its place.
void SetCountsPartRight(MainWindow& window, int right);
