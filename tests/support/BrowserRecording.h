// The recording browser of the window tests: while a BrowserRecording exists, the Wine prefix's
// browser setting names a host script that keeps each target it is asked to open, so the real
// ShellExecuteW path of a link or a report runs and can be checked.
#pragma once

#include <windows.h>

#include <string>

class BrowserRecording {
  public:
    BrowserRecording();
    ~BrowserRecording();
    BrowserRecording(const BrowserRecording&) = delete;
    BrowserRecording& operator=(const BrowserRecording&) = delete;

    // What the browser was asked to open so far, waiting at most timeoutMs for a first line.
    std::string Wait(DWORD timeoutMs = 10000);
    std::string Read();

  private:
    std::wstring log_;
    std::wstring previous_;
    bool hadPrevious_ = false;
};
