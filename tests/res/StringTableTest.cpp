// Every numbered text quoted by the program's design, read back from the string table that is
// linked into this test program, character for character.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring LoadBuiltIn(int id) {
    const wchar_t* text = nullptr;
    // A length with a null buffer gives a pointer into the resource itself: no cut, no copy.
    int length =
        LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 && text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

} // namespace

TEST(StringTable, HoldsEveryNumberedTextExactly) {
    struct Case {
        int id;
        const wchar_t* text;
    } cases[] = {
        {4, L"%d 项目(s)"},
        {5, L",选定 %d "},
        {6, L"使用创建"},
        {7, L"选择一个文件名以便保存"},
        {8, L"Skype 日志"},
        {9, L"选择 skype日志文件夹"},
        {10, L"无法读取一个或者多个日志文件, 可能是因为Skype 的锁定.请完全关闭Skype,然后刷新一下(F5)"},
        {11, L"无法读取以下日志来源:"},
        {14, L"载入中... %d"},
        {501, L"文本文件"},
        {502, L"Tab 分隔文本文件"},
        {503, L"文本文件制表"},
        {504, L"HTML 文件 - 水平"},
        {505, L"HTML 文件 - 垂直"},
        {506, L"XML 文件"},
        {507, L"逗号分隔的文本文件"},
        {1001, L"记录号"},
        {1002, L"操作类型"},
        {1003, L"操作时间"},
        {1004, L"用户姓名"},
        {1005, L"显示名称"},
        {1006, L"长度"},
        {1007, L"聊天信息"},
        {1008, L"聊天ID"},
        {1009, L"文件名"},
        {1101, L"拨入电话"},
        {1102, L"拨出电话"},
        {1103, L"聊天信息"},
        {1104, L"发送文件"},
        {1105, L"接收文件"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.text), LoadBuiltIn(c.id)) << "string " << c.id;
}
