// The bitmaps, icon and cursor: sizes and colour depths the program's code relies on, and a few
// pixels that make each picture what it stands for. Also the version resource and the manifest.
#include "lang/LanguageFile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The bitmap as stored: no mapping of colours, no scaling.
HBITMAP LoadStoredBitmap(int number) {
    // LR_CREATEDIBSECTION keeps the stored colour depth, where a plain load would convert to that
    // of the display and make the depth checks meaningless. Zero width and height without
    // LR_DEFAULTSIZE mean the actual size. The caller deletes the bitmap.
    return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(number), IMAGE_BITMAP,
                                           0, 0, LR_CREATEDIBSECTION));
}

// Selects the bitmap into a memory context of its own for one read. The old object goes back
// before DeleteDC, so the bitmap is free again for the next call and for DeleteObject.
COLORREF PixelAt(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
}

// Width of the run of non-background pixels in one row.
int PaintedWidth(HBITMAP bitmap, int row, int width) {
    // The top left pixel serves as the background, so the count is right only for pictures that
    // leave that corner unpainted.
    COLORREF background = PixelAt(bitmap, 0, 0);
    int painted = 0;
    for (int x = 0; x < width; ++x) {
        if (PixelAt(bitmap, x, row) != background)
            ++painted;
    }
    return painted;
}

} // namespace

TEST(PictureResource, BitmapsHaveTheirSizesAndDepths) {
    struct Case {
        int number;
        int width, height, bitsPerPixel;
        COLORREF background;
    } cases[] = {
        {104, 112, 16, 4, RGB(192, 192, 192)}, // toolbar: light grey, mapped to the button face
        {110, 80, 16, 4, RGB(0, 128, 128)},    // row icons: teal, the list's mask colour 0x808000
        {133, 14, 14, 4, RGB(192, 192, 192)},
        {134, 14, 14, 4, RGB(192, 192, 192)},
    };
    // The pixel loop steps by 16 along the bottom row: seven pictures in the strip of 112, five in
    // that of 80. For the two marks of width 14 it checks x = 0 alone.
    for (const auto& c : cases) {
        HBITMAP bitmap = LoadStoredBitmap(c.number);
        ASSERT_NE(nullptr, bitmap) << c.number;
        BITMAP info = {};
        ASSERT_TRUE(GetObjectW(bitmap, sizeof(info), &info));
        EXPECT_EQ(c.width, info.bmWidth) << c.number;
        EXPECT_EQ(c.height, info.bmHeight) << c.number;
        EXPECT_EQ(c.bitsPerPixel, info.bmBitsPixel) << c.number;
        // Every 16 x 16 picture of a strip starts on the background in its corner.
        for (int x = 0; x < c.width; x += 16)
            EXPECT_EQ(c.background, PixelAt(bitmap, x, c.height - 1)) << c.number << " at " << x;
        DeleteObject(bitmap);
    }
}

TEST(PictureResource, SortMarksPointUpAndDown) {
    HBITMAP up = LoadStoredBitmap(133);
    HBITMAP down = LoadStoredBitmap(134);
    ASSERT_NE(nullptr, up);
    ASSERT_NE(nullptr, down);
    // Zero means that no painted row has been met yet.
    int upTop = 0, upBottom = 0, downTop = 0, downBottom = 0;
    for (int y = 0; y < 14; ++y) {
        int w = PaintedWidth(up, y, 14);
        // The first painted row sets the top width and each later one overwrites the bottom width,
        // so blank rows above and below do not count. Row widths of 0, 1, 3, 5, 0 would give a top
        // of 1 and a bottom of 5.
        if (w && !upTop)
            upTop = w;
        if (w)
            upBottom = w;
        w = PaintedWidth(down, y, 14);
        if (w && !downTop)
            downTop = w;
        if (w)
            downBottom = w;
    }
    EXPECT_LT(upTop, upBottom) << "ascending: narrow at the top";
    EXPECT_GT(downTop, downBottom) << "descending: narrow at the bottom";
    DeleteObject(up);
    DeleteObject(down);
}

TEST(PictureResource, IconHasBothSizesAndTheCursorIsAPointer) {
    for (int size : {32, 16}) {
        // LoadImageW scales the nearest picture to the size asked for, so these checks would pass
        // with a single stored picture. The look into the group directory further down closes that
        // gap.
        HICON icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101), IMAGE_ICON, size, size, 0));
        ASSERT_NE(nullptr, icon) << size;
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP mask = {};
        GetObjectW(info.hbmMask, sizeof(mask), &mask);
        EXPECT_EQ(size, mask.bmWidth);
        EXPECT_TRUE(info.fIcon);
        // GetIconInfo hands out new bitmaps that belong to the caller, so both are deleted apart
        // from the icon.
        DeleteObject(info.hbmMask);
        DeleteObject(info.hbmColor);
        DestroyIcon(icon);
    }
    // The 16 x 16 picture is drawn as such, not the 32 x 32 one shrunk.
    HRSRC group = FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    ASSERT_NE(nullptr, group);
    const BYTE* directory = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, group)));
    ASSERT_NE(nullptr, directory);
    // The directory starts with three 16-bit words, the third being the number of pictures. Its
    // low byte is at offset 4, so bytes 2 and 0 give 2.
    EXPECT_EQ(2, directory[4] | (directory[5] << 8));
    // Each call returns the resource number of the best fitting picture. Different numbers prove
    // that the two sizes have pictures of their own.
    EXPECT_NE(LookupIconIdFromDirectoryEx(const_cast<BYTE*>(directory), TRUE, 32, 32, 0),
              LookupIconIdFromDirectoryEx(const_cast<BYTE*>(directory), TRUE, 16, 16, 0));

    // LoadCursorW returns a shared cursor, which must not be destroyed. Only the two bitmaps from
    // GetIconInfo are released below.
    HCURSOR cursor = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(103));
    ASSERT_NE(nullptr, cursor);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_LT(info.yHotspot, 2u) << "the hot spot is the fingertip at the top";
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
}

TEST(VersionResource, NamesTheProductAndItsFileVersion) {
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    wchar_t version[kVersionTextSize] = L"";
    // Reads the version through the program's own helper. The product name below comes straight
    // from the system calls, which need the whole block.
    ASSERT_TRUE(ReadVersionInfo(path, version, kVersionTextSize));
    EXPECT_STREQ(L"1.0.0.0", version);

    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    // The string is merely a byte buffer here. A size of 0, meaning no version resource, makes the
    // next call fail and ends the test.
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, &block[0]));
    wchar_t* product = nullptr;
    UINT length = 0;
    // The pointer received leads into block, so block has to live until the comparison is done.
    // The key joins the language 0804 and the code page 04B0, and a block stored under another
    // pair would not be found.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\080404B0\\ProductName",
                               reinterpret_cast<void**>(&product), &length));
    EXPECT_STREQ(L"Chronoquaint", product);
}

TEST(ManifestResource, SelectsVersion6OfTheCommonControls) {
    // Type 24 is RT_MANIFEST, and number 1 is where the system looks for the manifest of a
    // program.
    HRSRC found = FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(nullptr, found);
    const char* text = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    // Resource text has no terminating zero, so the length must come from SizeofResource.
    std::string manifest(text, SizeofResource(nullptr, found));
    EXPECT_NE(std::string::npos,
              manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));

    // And the system honours it: this program's comctl32.dll comes from the version 6 assembly.
    ACTCTX_SECTION_KEYED_DATA data = {};
    // The lookup fails unless the structure states its size. With flags of 0 it returns no context
    // handle, so there is nothing to release afterwards.
    data.cbSize = sizeof(data);
    EXPECT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                         L"comctl32.dll", &data));
}
