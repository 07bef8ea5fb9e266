// A fault in a command handler of the real main window, in the test process: the report names
// the test program as the module, "继续" makes the command yield 0, the handler chain is as it
// was, and the window goes on running commands.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ArgumentList.h"
#include "res/resource.h"
#include "tests/crash/FaultInjection.h"
#include "tests/crash/FaultingMainWindow.h"
#include "tests/crash/ReportWatch.h"
#include "tests/support/TestFolder.h"
#include "tests/ui/MainWindowHarness.h"
#include "ui/MessageGuard.h"

#include "common/BoundedText.h"

namespace {

std::unique_ptr<MainWindow> MakeFaultingWindow() {
    return std::make_unique<FaultingMainWindow>();
}

} // namespace

TEST(MainWindowFault, ContinueReturnsToTheWindowWhichKeepsRunningCommands) {
    DeleteConfigFile();
    TestFolder profile{L"fault"};
    ASSERT_TRUE(BuildSmallProfile(profile.Path()));
    OpenWindow w(L"/logsfolder \"" + profile.Path() + L"\"", MakeFaultingWindow);
    ASSERT_NE(w.main->window, nullptr);
    ASSERT_EQ(w.Rows(), 5);

    ReportWatch watch;
    void* chainBefore = GetExceptionChainHead();
    EXPECT_EQ(SendMessageW(w.main->window, WM_COMMAND, MAKEWPARAM(kFaultCommand, 0), 0), 0);
    EXPECT_EQ(GetExceptionChainHead(), chainBefore);
    ASSERT_EQ(watch.reports, 1);
    EXPECT_EQ(watch.owner, w.main->window);
    wchar_t site[16];
    FormatText(site, L"%8.8X", static_cast<unsigned>(FaultSiteAddress()));
    EXPECT_EQ(watch.text.find(std::wstring(L"Exception C0000005 at address ") + site + L" in module " +
                              TestProgramName() + L"\r\n"),
              0u)
        << WideToUtf8(watch.text);
    EXPECT_NE(watch.text.find(L"\r\nStack Data:   00 01 02 03   04 05 06 07"), std::wstring::npos);
    EXPECT_NE(watch.text.find(L"\r\nCode Data: 89 00 "), std::wstring::npos);

    // As the menu sends it: posted, through the message loop's dispatch.
    PostMessageW(w.main->window, WM_COMMAND, MAKEWPARAM(kFaultCommand, 0), 0);
    w.Pump();
    EXPECT_EQ(watch.reports, 2);
    EXPECT_EQ(GetExceptionChainHead(), chainBefore);

    SendMessageW(w.main->window, WM_COMMAND, MAKEWPARAM(IDM_SELECT_ALL, 0), 0);
    EXPECT_EQ(w.main->list.GetSelectedCount(), 5);
    SendMessageW(w.main->window, WM_COMMAND, MAKEWPARAM(IDM_REFRESH, 0), 0);
    w.Pump();
    EXPECT_EQ(w.Rows(), 5);
    EXPECT_TRUE(IsWindowEnabled(w.main->window)); // the report gave its owner back
    DeleteConfigFile();
}
