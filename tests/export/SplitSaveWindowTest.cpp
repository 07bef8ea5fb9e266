// The window's save by conversation: the save dialog asks for a folder name and a format, and the
// selected rows go into that folder, one file per conversation.
#include <windows.h>

#include <commdlg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/BoundedText.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowReading.h"
#include "tests/ui/MainWindowHarness.h"

namespace {

// The names in a folder, sorted, joined by blanks.
std::wstring ListFolder(const std::wstring& folder) {
    std::wstring joined;
    for (const std::wstring& name : FolderEntries(folder))
        joined += (joined.empty() ? L"" : L" ") + name;
    return joined;
}

// The file name box: a hooked dialog has the plain edit (edt1) where the others have cmb13.
int NameBoxOf(HWND dialog) {
    return GetDlgItem(dialog, 0x480) ? 0x480 : 0x47C;
}

struct SplitSaveTest : testing::Test {
    void SetUp() override {
        DeleteConfigFile();
        ASSERT_TRUE(BuildSmallProfile(profile.Path()));
    }
    void TearDown() override { DeleteConfigFile(); }

    // Runs the command, answering its save dialog with this name and 1-based type.
    std::wstring Save(OpenWindow& w, const std::wstring& name, int type) {
        std::wstring caption;
        ModalAnswer answer([&](HWND dialog) {
            SetDlgItemTextW(dialog, NameBoxOf(dialog), name.c_str());
            SendDlgItemMessageW(dialog, 0x470, CB_SETCURSEL, type - 1, 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, 0x470)));
            PressButton(dialog, IDOK);
        });
        w.Command(IDM_SAVE_SELECTED_SPLIT);
        return answer.captions.empty() ? L"" : answer.captions[0];
    }

    TestFolder profile{L"split window"};
    TestFolder output{L"split saved"};
};

TEST_F(SplitSaveTest, SelectedRowsGoIntoOneFilePerConversation) {
    OpenWindow w(L"/logsfolder \"" + profile.Path() + L"\"");
    ASSERT_EQ(5, w.Rows());
    w.Select({0, 1, 2, 3, 4});
    // The name is the folder as typed: the type's extension is not added to it.
    std::wstring folder = output.File(L"by conversation");
    EXPECT_EQ(GetString(IDS_SPLIT_BY_CONVERSATION), Save(w, folder, 6));
    EXPECT_EQ(6, w.main->options->saveFilterIndex);
    EXPECT_EQ(
        L"Bob (#alice_$bob;1).html Carol (#carol_$bob;2).html Dave (dave).html Erin (erin).html index.html",
        ListFolder(folder));
    std::string chat = ReadWholeFile(folder + L"\\Bob (#alice_$bob;1).html");
    EXPECT_NE(std::string::npos, chat.find(std::string("h\0e\0l\0l\0o\0", 10)));
    EXPECT_NE(std::string::npos, chat.find(std::string("s\0e\0c\0o\0n\0d\0", 12)));

    // Only the selection is saved.
    w.Select({});
    w.Select({2});
    std::wstring one = output.File(L"one");
    Save(w, one, 2);
    std::wstring files = ListFolder(one);
    EXPECT_EQ(1, std::count(files.begin(), files.end(), L'.')) << WideToUtf8(files); // one file, no index
    EXPECT_EQ(L"by conversation one", ListFolder(output.Path()));
}

// A folder that exists is taken as typed (the dialog would otherwise open it), the next dialog
// starts where the last save went, and a message says where the files are.
TEST_F(SplitSaveTest, TakesAnExistingFolderAndSaysWhenDone) {
    OpenWindow w(L"/logsfolder \"" + profile.Path() + L"\"");
    w.Select({0, 1, 2, 3, 4});
    std::wstring folder = output.File(L"there");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    for (const std::wstring& typed : {folder, std::wstring(L"there")}) {
        SCOPED_TRACE(WideToUtf8(typed));
        std::wstring startFolder;
        ModalAnswer answer([&](HWND dialog) {
            if (!GetDlgItem(dialog, 0x470)) {
                PressButton(dialog, IDOK);
                return;
            }
            wchar_t current[MAX_PATH] = {};
            SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(current));
            startFolder = current;
            SetDlgItemTextW(dialog, NameBoxOf(dialog), typed.c_str());
            PressButton(dialog, IDOK);
        });
        w.Command(IDM_SAVE_SELECTED_SPLIT);
        ASSERT_EQ(2u, answer.captions.size());
        EXPECT_EQ(L"Chronoquaint", answer.captions[1]);
        wchar_t done[512];
        FormatText(done, GetString(IDS_SPLIT_DONE), 4, folder.c_str());
        EXPECT_EQ(std::wstring(done), answer.texts[1]);
        EXPECT_EQ(L"Bob (#alice_$bob;1).txt Carol (#carol_$bob;2).txt Dave (dave).txt Erin (erin).txt",
                  ListFolder(folder));
        // The second save starts in the folder that holds the first one's.
        if (typed != folder) {
            EXPECT_EQ(output.Path(), startFolder);
        }
    }
}

TEST_F(SplitSaveTest, RefusesTheHistoryAsTheFolder) {
    OpenWindow w(L"/logsfolder \"" + profile.Path() + L"\"");
    w.Select({0});
    const std::string db = ReadWholeFile(profile.File(L"main.db"));
    std::wstring text;
    {
        ModalAnswer answer([&](HWND dialog) {
            if (GetDlgItem(dialog, 0x470)) {
                SetDlgItemTextW(dialog, NameBoxOf(dialog), profile.File(L"main.db").c_str());
                PressButton(dialog, IDOK);
            } else {
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            }
        });
        w.Command(IDM_SAVE_SELECTED_SPLIT);
        ASSERT_EQ(2u, answer.captions.size());
        EXPECT_EQ(L"Error", answer.captions[1]);
    }
    EXPECT_TRUE(ReadWholeFile(profile.File(L"main.db")) == db);
    EXPECT_EQ(L"main.db", ListFolder(profile.Path()));
}

} // namespace
