// The exception guard of the shared window and dialog procedures, with a window and a dialog of
// the test's own whose handlers fault at a known instruction: the report shows the real record
// and context, "继续" makes the message yield 0, and the program goes on working.
#include "crash/CrashReport.h"
#include "res/resource.h"
#include "tests/crash/FaultInjection.h"
#include "tests/crash/ReportWatch.h"
#include "ui/DialogBase.h"
#include "ui/MessageGuard.h"
#include "ui/WindowBase.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "common/BoundedText.h"

namespace {

constexpr UINT kFaultMessage = WM_APP + 1;
constexpr UINT kAnswerMessage = WM_APP + 2; // answered with kAnswer when nothing faults
// Not 0, so that a normal answer cannot be confused with the result of a continued fault.
constexpr LRESULT kAnswer = 42;
constexpr UINT kFpuFaultMessage = WM_APP + 4;

class FaultingWindow : public WindowBase {
  public:
    FaultingWindow() {
        CopyText(className, L"cq.FaultingWindow");
        WNDCLASSW windowClass = {};
        // The guard under test sits in this procedure, so every message of the window passes
        // through it.
        windowClass.lpfnWndProc = SharedWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        // A second window registers the same name again; that call fails, and the class already
        // registered is used.
        RegisterClassW(&windowClass);
        // The object travels as the creation parameter. The returned handle is not stored here, so
        // window has to be set while the creation messages pass through the shared procedure.
        CreateWindowExW(0, className, L"faulting", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                        GetModuleHandleW(nullptr), this);
    }
    ~FaultingWindow() override {
        // Done in this destructor because the messages of DestroyWindow still need the overrides
        // of this class.
        if (window)
            DestroyWindow(window);
    }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // When the report is answered with "继续", the guard jumps out of the handler, so nothing
        // after the faulting call runs and DispatchBase is not reached.
        if (message == kFaultMessage)
            cq_FaultAtKnownSite();
        if (message == kAnswerMessage)
            return kAnswer;
        if (message == kFpuFaultMessage)
            cq_FaultWithFpuValues();
        return DispatchBase(message, wParam, lParam);
    }
    LRESULT OnCommand(int, WPARAM, LPARAM) override { return 0; }
    LRESULT OnNotify(int, NMHDR*) override { return 0; }
    // With the handle cleared, the destructor does not destroy a window that is already gone.
    void OnDestroy() override { window = nullptr; }
    void OnSize() override {}
    void OnCreate() override {}
};

// Eight upper-case digits, as the report writes its addresses.
std::wstring Hex8(DWORD value) {
    wchar_t text[16];
    FormatText(text, L"%8.8X", static_cast<unsigned>(value));
    return text;
}

bool Contains(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

} // namespace

TEST(MessageGuard, ContinuedFaultYieldsZeroAndShowsTheRealRecordAndContext) {
    FaultingWindow window;
    ASSERT_NE(window.window, nullptr);
    // The watch has to exist before the fault, since the send below returns only after the report
    // has been answered.
    ReportWatch watch;
    // The jump out of the handler skips the normal unwinding. A head that differs afterwards would
    // mean that an exception registration in an abandoned stack frame is still linked.
    void* chainBefore = GetExceptionChainHead();
    EXPECT_EQ(SendMessageW(window.window, kFaultMessage, 0, 0), 0);
    EXPECT_EQ(GetExceptionChainHead(), chainBefore);
    ASSERT_EQ(watch.reports, 1);
    EXPECT_EQ(watch.owner, window.window);
    EXPECT_EQ(watch.caption, L"异常 !");
    EXPECT_EQ(GetCrashReportChoice(), kCrashContinue);
    EXPECT_FALSE(IsCrashReportOpen());

    const std::wstring site = Hex8(FaultSiteAddress());
    const std::wstring& report = watch.text;
    EXPECT_EQ(
        report.find(L"Exception C0000005 at address " + site + L" in module " + TestProgramName() + L"\r\n"),
        0u)
        << report;
    // These values were set just before the fault, so they show that the context is that of the
    // faulting instruction and not of the code that makes the report.
    EXPECT_TRUE(Contains(report, L"\r\nRegisters: \r\nEAX=00000000 EBX=11223344 ")) << report;
    EXPECT_TRUE(Contains(report, L"\r\nESI=55667788 ")) << report;
    EXPECT_TRUE(Contains(report, L"\r\nEIP=" + site + L"\r\n")) << report;
    EXPECT_TRUE(Contains(report, L"\r\nStack Data:   00 01 02 03   04 05 06 07   ")) << report;
    EXPECT_TRUE(Contains(report, L"\r\nCode Data: 89 00 ")) << report;

    // The window keeps working, and the same handler faults and is reported again.
    EXPECT_EQ(SendMessageW(window.window, kAnswerMessage, 0, 0), kAnswer);
    // Called directly this time, so the 0 comes from the guarded procedure itself and not from the
    // system's message call.
    EXPECT_EQ(SharedWindowProc(window.window, kFaultMessage, 0, 0), 0);
    EXPECT_EQ(watch.reports, 2);
    EXPECT_EQ(GetExceptionChainHead(), chainBefore);
}

// Three ones are on the x87 stack at the fault. If they stayed there, only five registers would be
// free, and the sixth load of the sum would overflow the stack and spoil the result.
TEST(MessageGuard, FloatingPointWorksAfterAFaultInTheMiddleOfAnExpression) {
    FaultingWindow window;
    ReportWatch watch;
    EXPECT_EQ(SendMessageW(window.window, kFpuFaultMessage, 0, 0), 0);
    EXPECT_EQ(watch.reports, 1);
    // The values that the faulting code had pushed are gone: all eight registers are free.
    EXPECT_EQ(cq_SumOfEightOnes(), 8.0);
}

TEST(MessageGuard, CopyLeavesTheReportOnTheClipboardAndTheDialogOpen) {
    FaultingWindow window;
    std::wstring copied;
    std::wstring shown;
    bool openAfterCopy = false;
    // Runs while the report is open. It must end by pressing a button, or the send that faulted
    // would not return.
    ReportWatch watch([&](HWND report) {
        // Emptied first, so that the text read below can only come from the copy button.
        OpenClipboard(nullptr);
        EmptyClipboard();
        CloseClipboard();
        // Sent and not posted, so the copy is finished before the clipboard is read.
        SendMessageW(report, WM_COMMAND, MAKEWPARAM(IDC_CRASH_COPY, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(report, IDC_CRASH_COPY)));
        copied = ClipboardText();
        shown = WindowText(GetDlgItem(report, IDC_CRASH_REPORT));
        openAfterCopy = IsWindowVisible(report) != FALSE;
        DWORD start = 0, end = 0;
        SendDlgItemMessageW(report, IDC_CRASH_REPORT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, end); // the selection is removed again
        PressButton(report, IDOK);
    });
    EXPECT_EQ(SendMessageW(window.window, kFaultMessage, 0, 0), 0);
    EXPECT_EQ(watch.reports, 1);
    EXPECT_TRUE(openAfterCopy);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(copied, shown);
}

// The first report is still open when the second window's handler faults. That inner message must
// yield 0 at once, without a dialog, and the outer fault must still be continued in the normal
// way.
TEST(MessageGuard, SecondFaultWhileTheReportIsOpenShowsNoSecondReport) {
    FaultingWindow window;
    FaultingWindow other;
    // Starts at -1, so that a 0 can only come from the nested send.
    LRESULT nested = -1;
    bool openDuringNested = false;
    ReportWatch watch([&](HWND report) {
        void* chain = GetExceptionChainHead();
        nested = SendMessageW(other.window, kFaultMessage, 0, 0);
        // The inner fault has to restore the chain as it was inside the callback, which is not the
        // one the outer test compares.
        EXPECT_EQ(GetExceptionChainHead(), chain);
        openDuringNested = IsCrashReportOpen();
        PressButton(report, IDOK);
    });
    void* chainBefore = GetExceptionChainHead();
    EXPECT_EQ(SendMessageW(window.window, kFaultMessage, 0, 0), 0);
    EXPECT_EQ(nested, 0);
    EXPECT_TRUE(openDuringNested);
    EXPECT_EQ(watch.reports, 1);
    EXPECT_EQ(GetExceptionChainHead(), chainBefore);
    EXPECT_EQ(SendMessageW(other.window, kAnswerMessage, 0, 0), kAnswer);
}

namespace {

constexpr UINT kStartMessage = WM_APP + 3;

// A dialog that, once it is up, sends itself a message whose handler faults, then one that is
// answered with TRUE, and closes.
class FaultingDialog : public DialogBase {
  public:
    // Borrows an existing dialog template; only its window is needed, since the messages are
    // handled here.
    FaultingDialog() : DialogBase(IDD_ABOUT) {}
    INT_PTR HandleMessage(UINT message, WPARAM, LPARAM) override {
        switch (message) {
        case WM_INITDIALOG:
            // Posted, so that the fault happens in the running modal loop and not during the
            // creation of the dialog.
            PostMessageW(dialog, kStartMessage, 0, 0);
            return TRUE;
        case kStartMessage:
            // The procedure is called directly because SendMessageW to a dialog gives the message
            // result, not the value the procedure returns.
            faultResult = SharedDialogProc(dialog, kFaultMessage, 0, 0);
            answerResult = SharedDialogProc(dialog, kAnswerMessage, 0, 0);
            EndDialog(dialog, IDOK);
            return TRUE;
        case kFaultMessage:
            cq_FaultAtKnownSite();
            // Not reached after a continued fault; a faultResult of TRUE would mean that the
            // handler had run on.
            return TRUE;
        case kAnswerMessage:
            return TRUE;
        }
        return 0;
    }
    // Both start at -1, a value that neither a continued fault nor a handled message gives.
    INT_PTR faultResult = -1;
    INT_PTR answerResult = -1;
};

} // namespace

TEST(MessageGuard, FaultInADialogIsReportedWithTheDialogAsOwner) {
    FaultingDialog dialog;
    ReportWatch watch;
    void* chainBefore = GetExceptionChainHead();
    // The dialog ends itself with IDOK only after both calls have returned, so success here also
    // shows that its handler went on after the fault.
    EXPECT_TRUE(dialog.RunModal(nullptr));
    EXPECT_EQ(GetExceptionChainHead(), chainBefore);
    EXPECT_EQ(watch.reports, 1);
    // The window is gone by now; its handle is only compared as a number.
    EXPECT_EQ(watch.owner, dialog.dialog);
    EXPECT_EQ(dialog.faultResult, 0);
    EXPECT_EQ(dialog.answerResult, TRUE);
}
