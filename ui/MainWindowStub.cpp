// TEMPORARY: the main window object until the window itself is written.
#include "ui/MainWindow.h"

MainWindow::MainWindow() : options(new Options) { SetProgramOptions(options); }
MainWindow::~MainWindow() { SetProgramOptions(nullptr); delete options; }
