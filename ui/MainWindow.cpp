#include "ui/MainWindow.h"

#include <new>

MainWindow::MainWindow() : options(new (std::nothrow) Options) {
    SetProgramOptions(options);
}

MainWindow::~MainWindow() {
    if (GetProgramOptions() == options)
        SetProgramOptions(nullptr);
    delete options;
}
