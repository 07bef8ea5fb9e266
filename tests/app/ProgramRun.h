// Runs the real program in a child process and answers what it shows, so that a test never hangs:
// message boxes are confirmed, any other top-level window is closed, and a child still running at
// the time limit is terminated.
#pragma once

#include <string>

struct ProgramRun {
    bool exited = false; // false: terminated at the time limit
    unsigned long exitCode = 0;
    int messageBoxes = 0;    // message boxes answered with OK
    int windowsClosed = 0;   // other top-level windows sent WM_CLOSE
    std::wstring boxCaption; // of the first message box
    std::wstring boxText;    // of the first message box
};

// A copy of the program in its own temporary folder, so that the files it writes beside itself
// (configuration, language template) never land in the build folder.
class ProgramCopy {
  public:
    ProgramCopy();
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    bool Ready() const { return ready_; }
    const std::wstring& Folder() const { return folder_; }
    std::wstring File(const wchar_t* name) const { return folder_ + L"\\" + name; }
    // Starts the copy with arguments (the text after the program's path) in currentDirectory (null:
    // the test's own) and waits at most timeoutMs for it to end.
    ProgramRun Run(const std::wstring& arguments, const wchar_t* currentDirectory = nullptr,
                   unsigned long timeoutMs = 30000) const;

  private:
    std::wstring folder_;
    bool ready_ = false;
};

// The names of the files in a folder, "." and ".." left out, sorted.
std::wstring ListFolder(const std::wstring& folder);
bool FileExists(const std::wstring& path);
