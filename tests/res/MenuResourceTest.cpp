// The menu bar, the context menu and the accelerators as the program's design lists them,
// read back from the resources linked into this test program.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Negative, so that it cannot equal any of the positive command numbers in the expected lists.
constexpr int kPopup = -1;
constexpr int kSeparator = 0;

struct MenuLine {
    int depth;
    int id; // kPopup, kSeparator or the command
    std::wstring text;
    // Lets EXPECT_EQ compare whole vectors of lines, so an item that is missing, moved or nested
    // at another level fails the test as surely as a wrong text.
    bool operator==(const MenuLine& o) const { return depth == o.depth && id == o.id && text == o.text; }
};

// GoogleTest finds this by argument-dependent lookup, which is why it sits in the same namespace
// as MenuLine. Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const MenuLine& line, std::ostream* os) {
    *os << line.depth << " " << line.id << " " << testing::PrintToString(line.text);
}

// Walks the menu depth first and appends to the caller's vector. It returns void because
// ASSERT_TRUE needs that. A failed assertion leaves just the current level, and the callers go on
// with the lines gathered so far.
void Flatten(HMENU menu, int depth, std::vector<MenuLine>& out) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = L"";
        // Set up afresh for each item, because the call overwrites cch with the length of the text
        // it found. A reused structure would offer the next item too small a buffer.
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = 256;
        // TRUE makes the second argument a position instead of a command number, so separators and
        // popups can be reached too.
        ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info));
        if (info.fType & MFT_SEPARATOR)
            out.push_back({depth, kSeparator, L""});
        else
            out.push_back({depth, info.hSubMenu ? kPopup : static_cast<int>(info.wID), text});
        // The popup's own line is already stored, so its children follow it one level deeper: 文件
        // at depth 0, then command 40024 at depth 1.
        if (info.hSubMenu)
            Flatten(info.hSubMenu, depth + 1, out);
    }
}

// A menu that cannot be loaded is reported here and gives an empty vector. The lines own copies of
// their texts, so they stay valid after DestroyMenu, which frees the submenus along with the menu.
std::vector<MenuLine> LoadFlat(int number) {
    std::vector<MenuLine> lines;
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(number));
    EXPECT_NE(nullptr, menu);
    if (menu) {
        Flatten(menu, 0, lines);
        DestroyMenu(menu);
    }
    return lines;
}

} // namespace

TEST(MenuResource, MenuBarHoldsTheFivePopupsWithTheirCommands) {
    std::vector<MenuLine> lines = LoadFlat(102);
    // The About item's words are the program's own; only its command and access key are fixed.
    ASSERT_FALSE(lines.empty());
    MenuLine about = lines.back();
    EXPECT_EQ(40003, about.id);
    EXPECT_NE(std::wstring::npos, about.text.find(L"(&A)"));
    lines.pop_back();
    std::vector<MenuLine> expected = {
        {0, kPopup, L"文件(&F)"},
        {1, 40024, L"选择 skype 日志文件夹(&F)"},
        {1, 40001, L"保存选定项目(&S)\tCtrl+S"},
        {1, 40043, L"按会话保存选定项目(&V)..."},
        {1, 40045, L"打开附件(&T)"},
        {1, 40044, L"附件另存为(&M)..."},
        {1, 40009, L"属性(&P)\tAlt+Enter"},
        {1, kSeparator, L""},
        {1, 40002, L"退出(&X)"},
        {0, kPopup, L"编辑(&E)"},
        {1, 40014, L"查找(&F)\tCtrl+F"},
        {1, 40008, L"复制选定项目(&C)\tCtrl+C"},
        {1, kSeparator, L""},
        {1, 40007, L"全选(&A)\tCtrl+A"},
        {1, 40015, L"取消全选\tCtrl+D"},
        {0, kPopup, L"查看(&V)"},
        {1, 40005, L"显示网格(&G)"},
        {1, 40022, L"显示工具栏(&T)"},
        {1, 40040, L"显示纯文本消息(&M)"},
        {1, kSeparator, L""},
        {1, 40006, L"HTML 报告 - 所有项目(&H)"},
        {1, 40010, L"HTML 报告 - 选定项目(&E)"},
        {1, kSeparator, L""},
        {1, 40011, L"选择列(&N)"},
        {1, 40012, L"自动调整列宽(&A)\tCtrl+Plus"},
        {1, kSeparator, L""},
        {1, 40041, L"只显示此会话(&O)"},
        {1, 40042, L"显示所有会话(&W)"},
        {1, kSeparator, L""},
        {1, 40004, L"刷新(&R)\tF5"},
        {0, kPopup, L"选项(&O)"},
        {1, 42101, L"显示呼入通话(&I)"},
        {1, 42102, L"显示呼出通话(&H)"},
        {1, 42103, L"显示聊天信息(&C)"},
        {1, 42104, L"显示发送文件(&S)"},
        {1, 42105, L"显示接收文件(&R)"},
        {1, kSeparator, L""},
        {1, 40023, L"在 GMT 显示时间(&S)"},
        {0, kPopup, L"帮助(&H)"},
    };
    EXPECT_EQ(expected, lines);
    EXPECT_EQ(1, about.depth);
}

TEST(MenuResource, ContextMenuIsOnePopupNamedPopup1) {
    std::vector<MenuLine> expected = {
        {0, kPopup, L"Popup1"},
        {1, 40001, L"保存选定项目(&S)\tCtrl+S"},
        {1, 40043, L"按会话保存选定项目(&V)..."},
        {1, 40045, L"打开附件(&T)"},
        {1, 40044, L"附件另存为(&M)..."},
        {1, 40008, L"复制选定项目(&C)\tCtrl+C"},
        {1, kSeparator, L""},
        {1, 40006, L"HTML 报告 - 所有项目"},
        {1, 40010, L"HTML 报告 - 选定项目"},
        {1, kSeparator, L""},
        {1, 40011, L"选择列(&N)"},
        {1, 40012, L"自动调整列宽(&A)\tCtrl+Plus"},
        {1, kSeparator, L""},
        {1, 40041, L"只显示此会话(&O)"},
        {1, 40042, L"显示所有会话(&W)"},
        {1, kSeparator, L""},
        {1, 40009, L"属性(&P)\tAlt+Enter"},
        {1, kSeparator, L""},
        {1, 40004, L"刷新(&R)\tF5"},
    };
    EXPECT_EQ(expected, LoadFlat(104));
}

TEST(AcceleratorResource, MapsTheShortcutsToTheirCommands) {
    HACCEL table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(103));
    ASSERT_NE(nullptr, table);
    ACCEL entries[16];
    int count = CopyAcceleratorTableW(table, entries, 16);
    const BYTE ctrl = FVIRTKEY | FCONTROL | FNOINVERT;
    struct Case {
        BYTE flags;
        WORD key;
        WORD command;
    } cases[] = {
        {ctrl, 'A', 40007},
        {ctrl, 'C', 40008},
        {ctrl, 'D', 40015},
        {ctrl, 'E', 40060},
        {ctrl, 'F', 40014},
        {ctrl, 'S', 40001},
        {ctrl, VK_ADD, 40012},
        {FVIRTKEY | FNOINVERT, VK_F5, 40004},
        {FVIRTKEY | FALT | FNOINVERT, VK_RETURN, 40009},
    };
    ASSERT_EQ(static_cast<int>(sizeof(cases) / sizeof(cases[0])), count);
    for (const auto& c : cases) {
        bool found = false;
        for (int i = 0; i < count; ++i) {
            if (entries[i].key == c.key && (entries[i].fVirt & ~0x80) == c.flags &&
                entries[i].cmd == c.command)
                found = true;
        }
        EXPECT_TRUE(found) << "key " << c.key << " command " << c.command;
    }
    DestroyAcceleratorTable(table);
}
