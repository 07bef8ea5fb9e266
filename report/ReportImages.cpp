// The rows' small icons and the header's two sort arrows.
#include "report/ReportListView.h"

#include "res/resource.h"

constexpr int kImageSize = 16;

static HIMAGELIST CreateSmallImageList() {
    HIMAGELIST list = ImageList_Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 1, 1);
    if (list)
        ImageList_SetImageCount(list, 0);
    return list;
}

// Adds one arrow bitmap. A missing bitmap still takes its slot, as a blank image, so that the
// ascending arrow stays image 0 and the descending one image 1.
static void AddArrowImage(HIMAGELIST list, int bitmapId) {
    HANDLE bitmap = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP,
                               kImageSize, kImageSize, LR_LOADMAP3DCOLORS);
    if (bitmap) {
        ImageList_AddMasked(list, static_cast<HBITMAP>(bitmap), GetSysColor(COLOR_BTNFACE));
        DeleteObject(bitmap);
    } else {
        ImageList_SetImageCount(list, static_cast<UINT>(ImageList_GetImageCount(list) + 1));
    }
}

void ReportListView::CreateImageLists() {
    rowImages = CreateSmallImageList();
    SendMessageW(listControl, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(rowImages));

    if (headerImages)
        ImageList_Destroy(headerImages);
    headerImages = CreateSmallImageList();
    if (headerImages) {
        AddArrowImage(headerImages, IDB_SORT_UP);
        AddArrowImage(headerImages, IDB_SORT_DOWN);
    }
    HWND header = reinterpret_cast<HWND>(SendMessageW(listControl, LVM_GETHEADER, 0, 0));
    if (header)
        SendMessageW(header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(headerImages));
}
