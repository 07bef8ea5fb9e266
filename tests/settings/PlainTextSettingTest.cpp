// The plain-text option in the configuration file: written only when on, so that a file saved
// with it off is the same as ever, and read as off from a file without it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "settings/ConfigFile.h"
#include "tests/support/TestFolder.h"
#include "ui/MainWindow.h"

TEST(PlainTextSetting, SavedOnlyWhenOnAndReadBack) {
    TestFolder folder(L"plain-setting");
    const struct {
        int32_t option;
        bool written;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        std::wstring path = folder.File(c.option ? L"on.cfg" : L"off.cfg");
        {
            MainWindow window;
            window.options->showPlainText = c.option;
            LoadSaveSettings(window, true, path.c_str());
        }
        std::string saved = folder.Read(c.option ? L"on.cfg" : L"off.cfg");
        EXPECT_EQ(c.written, saved.find("ShowRecvFiles=1\r\nShowPlainText=1\r\nWinPos=") != std::string::npos)
            << saved;
        EXPECT_EQ(c.written, saved.find("ShowPlainText") != std::string::npos) << saved;
        MainWindow window;
        window.options->showPlainText = 1 - c.option;
        LoadSaveSettings(window, false, path.c_str());
        EXPECT_EQ(c.option, window.options->showPlainText);
    }
}

TEST(PlainTextSetting, FilesWithoutTheKeyReadAsOff) {
    TestFolder folder(L"plain-setting");
    const struct {
        const char* content;
        int32_t option;
    } cases[] = {
        {"[General]\r\nShowGridLines=1\r\n", 0},
        {"[General]\r\nShowPlainText=0\r\n", 0},
        {"[General]\r\nShowPlainText=1\r\n", 1},
        {"[Other]\r\nShowPlainText=1\r\n", 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(folder.Write(L"p.cfg", c.content));
        MainWindow window;
        window.options->showPlainText = 1 - c.option;
        LoadSaveSettings(window, false, folder.File(L"p.cfg").c_str());
        EXPECT_EQ(c.option, window.options->showPlainText) << c.content;
        // The platform keeps a cached copy of the last profile file it read.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, folder.File(L"p.cfg").c_str());
    }
}
