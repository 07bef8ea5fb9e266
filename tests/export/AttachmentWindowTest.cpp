// The attachment commands of the real main window on an archive with objects: the copy that
// "open" hands to the shell, the type it refuses to open, "save as" on the original name, the
// commands' states and the attachment field of Properties.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/BoundedText.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "tests/support/BrowserRecording.h"
#include "tests/support/MediaArchive.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowReading.h"
#include "tests/ui/MainWindowHarness.h"

namespace {

// Control ids of the system's own dialogs, which have no names in the program's resources. The
// callbacks below use them with GetDlgItem, which returns null when a dialog has no such control.
constexpr int kFileNameEdit = 0x47C; // the save dialog's file name field
constexpr int kFileTypeList = 0x470; // and its list of types
constexpr int kHookedFileNameEdit = 0x480; // the plain name box (edt1) of the hooked split save

// Searches by docId and takes the first match. An id that no object has yields the first object,
// so a misspelt id shows up as a mismatch in the caller's comparison.
const MediaObject& Object(const char* docId) {
    for (const MediaObject& object : MediaObjects()) {
        if (std::string(object.docId) == docId)
            return object;
    }
    return MediaObjects().front();
}

// The program's temporary folder of this process (the test is the program here).
std::wstring CopyFolderPattern() {
    // GetTempPathW ends its result with a backslash, so none is added before the folder name.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"Chronoquaint-" + std::to_wstring(GetCurrentProcessId()) + L"-1";
}

// Each test gets its own fixture: an archive in the profile folder, which Arguments() hands to the
// window, and no configuration file. The file is deleted before and after, so settings that one
// window saves do not reach the next test. If the archive cannot be written, the assertion in
// SetUp keeps the test body from running.
struct AttachmentTest : testing::Test {
    void SetUp() override {
        DeleteConfigFile();
        ASSERT_TRUE(profile.Write(L"8_live_.cid.aa_export.tar", MediaArchiveBytes()));
    }
    void TearDown() override { DeleteConfigFile(); }

    // Selects the one row whose file name is name.
    bool SelectFile(OpenWindow& w, const char* listName) {
        // The archive's names are UTF-8 while cells are wide, so the name is converted once before
        // the search.
        std::wstring name = Utf8ToWide(listName);
        for (int row = 0; row < w.Rows(); row++) {
            if (w.Cell(row, 8) == name) {
                // Cleared first so that the row found ends up as the only one selected, which the
                // attachment commands need.
                w.Select({});
                w.Select({row});
                return true;
            }
        }
        return false;
    }

    // Quoted because the path may hold spaces.
    std::wstring Arguments() { return L"/logsfolder \"" + profile.Path() + L"\""; }

    TestFolder profile{L"attachments"};
    // Apart from the profile, so that saved files do not land in the folder the window loads.
    TestFolder output{L"saved attachments"};
};

TEST_F(AttachmentTest, OpenHandsACopyToTheShellAndTheCopyGoesAtExit) {
    // The window lives in the inner block, so it is closed and destroyed before the last check
    // looks for the folder.
    std::wstring folder = CopyFolderPattern();
    {
        OpenWindow w(Arguments());
        const MediaObject& pdf = Object("0-pdf");
        ASSERT_TRUE(SelectFile(w, pdf.listName));
        // Set up before the command, so that the hand-over is recorded rather than missed.
        BrowserRecording browser;
        w.Command(IDM_OPEN_ATTACHMENT);
        std::string opened = browser.Wait();
        // Only "report" is looked for: the rest of the name has spaces, # and %, which may be
        // spelt differently in what the shell receives.
        EXPECT_NE(std::string::npos, opened.find("report")) << opened;
        // The copy keeps its name and holds exactly the object's bytes.
        EXPECT_EQ(pdf.bytes, ReadWholeFile(folder + L"\\1\\report #1 100%.pdf"));
        w.Close();
    }
    // The whole folder must be gone, not just the copy in it.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.c_str()));
}

TEST_F(AttachmentTest, ARunnableTypeIsNeverOpenedAndTheBoxSaysWhy) {
    OpenWindow w(Arguments());
    ASSERT_TRUE(SelectFile(w, "setup.exe"));
    // The command stays enabled for this type; the refusal comes as a message box when it is used.
    EXPECT_FALSE(w.MenuGrayed(w.main->mainMenu, IDM_OPEN_ATTACHMENT));
    BrowserRecording browser;
    // Must exist before the command, because the box is modal and the command returns only once it
    // is answered.
    ModalAnswer answer;
    w.Command(IDM_OPEN_ATTACHMENT);
    ASSERT_EQ(1u, answer.texts.size());
    wchar_t expected[1024];
    FormatText(expected, GetString(IDS_ATTACHMENT_RUNNABLE), L"setup.exe");
    EXPECT_EQ(expected, answer.texts[0]);
    EXPECT_EQ(L"Chronoquaint", answer.captions[0]);
    EXPECT_EQ("", browser.Read());
    // The refusal comes before any copy is made. Tests of one process share this path, so a folder
    // left by an earlier test would fail here too.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(CopyFolderPattern().c_str()));
}

TEST_F(AttachmentTest, SaveAsWritesTheObjectUnderTheNameChosen) {
    OpenWindow w(Arguments());
    const struct {
        const char* docId;
        const wchar_t* offered;
    } cases[] = {
        {"0-pic", L"photo.jpg"},
        {"0-evil", L".._.._evil.txt"},
        {"0-run", L"setup.exe"}, // what may not be opened may still be saved
    };
    for (const auto& c : cases) {
        const MediaObject& object = Object(c.docId);
        ASSERT_TRUE(SelectFile(w, object.listName)) << c.docId;
        // The target differs from the offered name ("saved photo.jpg" for "photo.jpg"), so a save
        // that ignored the typed name would leave nothing to read here.
        std::wstring target = output.File((L"saved " + std::wstring(c.offered)).c_str());
        std::wstring offered;
        ModalAnswer answer([&](HWND dialog) {
            // Read before the next line overwrites the field with the target.
            offered = WindowText(GetDlgItem(dialog, kFileNameEdit));
            SetDlgItemTextW(dialog, kFileNameEdit, target.c_str());
            PressButton(dialog, IDOK);
        });
        w.Command(IDM_SAVE_ATTACHMENT);
        ASSERT_FALSE(answer.captions.empty()) << c.docId;
        EXPECT_EQ(GetString(IDS_SAVE_ATTACHMENT_TITLE), answer.captions[0]);
        EXPECT_EQ(c.offered, offered);
        EXPECT_EQ(object.bytes, ReadWholeFile(target)) << c.docId;
    }
}

TEST_F(AttachmentTest, CommandsNeedOneRowWhoseObjectIsThere) {
    OpenWindow w(Arguments());
    ASSERT_TRUE(SelectFile(w, "photo.jpg"));
    HMENU menu = w.main->mainMenu;
    EXPECT_FALSE(w.MenuGrayed(menu, IDM_OPEN_ATTACHMENT));
    EXPECT_FALSE(w.MenuGrayed(menu, IDM_SAVE_ATTACHMENT));
    // This row is listed, but its object is not in the archive, so neither command has anything to
    // work on.
    ASSERT_TRUE(SelectFile(w, "old notes.docx"));
    EXPECT_TRUE(w.MenuGrayed(menu, IDM_OPEN_ATTACHMENT));
    EXPECT_TRUE(w.MenuGrayed(menu, IDM_SAVE_ATTACHMENT));
    w.Select({0, 1});
    EXPECT_TRUE(w.MenuGrayed(menu, IDM_OPEN_ATTACHMENT));
    w.Select({});
    EXPECT_TRUE(w.MenuGrayed(menu, IDM_SAVE_ATTACHMENT));
}

// The text of the last field the Properties dialog made.
std::wstring LastPropertyField(OpenWindow& w) {
    std::wstring last;
    ModalAnswer answer([&](HWND dialog) {
        // Siblings come in z-order, which for a dialog's controls is the order of their creation,
        // so the last visible edit box met is the last field. With none, the result is empty.
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            if (IsWindowVisible(child) && std::wstring(name) == L"Edit")
                last = WindowText(child);
        }
        PressButton(dialog, IDOK);
    });
    w.Command(IDM_PROPERTIES);
    return last;
}

TEST_F(AttachmentTest, PropertiesSayWhetherTheObjectIsThereAndItsSize) {
    OpenWindow w(Arguments());
    wchar_t present[256], missing[256];
    FormatText(present, GetString(IDS_ATTACHMENT_IN_ARCHIVE),
               std::to_wstring(Object("0-pic").bytes.size()).c_str());
    // The size is known even though the object is absent.
    FormatText(missing, GetString(IDS_ATTACHMENT_NOT_IN_ARCHIVE_SIZE), L"447");
    ASSERT_TRUE(SelectFile(w, "photo.jpg"));
    EXPECT_EQ(present, LastPropertyField(w));
    ASSERT_TRUE(SelectFile(w, "old notes.docx"));
    EXPECT_EQ(missing, LastPropertyField(w));
}

TEST_F(AttachmentTest, SaveByConversationAsksForTheObjects) {
    OpenWindow w(Arguments());
    for (bool withMedia : {false, true}) {
        SCOPED_TRACE(withMedia);
        std::wstring folder = output.File(withMedia ? L"with objects" : L"without objects");
        // One callback answers three dialogs in turn and tells them apart by content: a file name
        // box means the save dialog, the media question is known by its text, and what remains is
        // the closing message.
        ModalAnswer answer([&](HWND dialog) {
            int nameBox = GetDlgItem(dialog, kHookedFileNameEdit) ? kHookedFileNameEdit : kFileNameEdit;
            if (GetDlgItem(dialog, nameBox)) {
                SetDlgItemTextW(dialog, nameBox, folder.c_str());
                // The horizontal HTML type, the fifth.
                SendDlgItemMessageW(dialog, kFileTypeList, CB_SETCURSEL, 4, 0);
                // CB_SETCURSEL sends no notification, so the dialog is told of the new type by
                // hand.
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeList, CBN_SELENDOK),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, kFileTypeList)));
                PressButton(dialog, IDOK);
            } else if (WindowText(GetDlgItem(dialog, 0xFFFF)) == GetString(IDS_SPLIT_SAVE_MEDIA)) {
                PressButton(dialog, withMedia ? IDYES : IDNO);
            } else {
                PressButton(dialog, IDOK); // the message that says where the files went
            }
        });
        w.Command(IDM_SELECT_ALL);
        w.Pump();
        w.Command(IDM_SAVE_SELECTED_SPLIT);
        // texts[0] belongs to the save dialog and texts[1] to the question, so at least two are
        // needed before indexing.
        ASSERT_GE(answer.texts.size(), 2u);
        EXPECT_EQ(GetString(IDS_SPLIT_SAVE_MEDIA), answer.texts[1]);
        std::wstring photo = folder + L"\\Alice (8_live_.cid.aa)_files\\photo.jpg";
        if (withMedia)
            EXPECT_EQ(Object("0-pic").bytes, ReadWholeFile(photo));
        else
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(photo.c_str()));
        // The page is written whichever answer was given; only the objects depend on it.
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"\\Alice (8_live_.cid.aa).html").c_str()));
    }
}

} // namespace
