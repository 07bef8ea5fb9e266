// The main window's layout: the toolbar on top at full width, the status bar at the bottom and
// the list exactly in between, moved in one deferred batch.
#include "ui/MainWindow.h"
#include "ui/SearchBox.h"

// The height of the window's rectangle and one pixel more, so the list keeps a pixel's gap from
// each bar.
static int BarHeight(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect.bottom - rect.top + 1;
}

void MainWindow::OnSize() {
    // WM_SIZE also arrives while the children are still being made.
    if (!created)
        return;
    RECT client;
    GetClientRect(window, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    int statusHeight = BarHeight(statusBar);
    int toolbarHeight = BarHeight(toolbar);
    // The search box has a bar of its own between the toolbar and the list.
    int searchHeight = searchBox ? SearchBoxHeight(searchBox) : 0;
    int listTop = toolbarHeight + searchHeight;

    HDWP batch = BeginDeferWindowPos(4);
    if (batch)
        batch = DeferWindowPos(batch, toolbar, nullptr, 0, 0, width, toolbarHeight, SWP_NOZORDER);
    if (batch)
        batch = DeferWindowPos(batch, statusBar, nullptr, 0, 0, width, statusHeight, SWP_NOZORDER | SWP_NOMOVE);
    if (batch && searchBox)
        batch = DeferWindowPos(batch, searchBox, nullptr, 0, toolbarHeight, width, searchHeight - 1,
                               SWP_NOZORDER);
    if (batch)
        batch = DeferWindowPos(batch, list.listControl, nullptr, 0, listTop, width,
                               height - listTop - statusHeight, SWP_NOZORDER);
    if (batch)
        EndDeferWindowPos(batch);
}
