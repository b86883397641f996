/*
 * A process-wide icon store. SetIcons cuts a strip bitmap into equal cells, adds each cell as a
 * masked image to a single image list and maps its command id to the image index; Draw looks the
 * id up and draws the image plainly or greyed. All icons share one size, and a new size empties
 * the store first.
 */
#include "platform/toolkit/image_manager.h"

#include <vector>

#include "platform/toolkit/toolbar_resource.h"

CImageManager& CImageManager::Instance()
{
    // A function-local static, created on the first call, gives one instance for the process.
    static CImageManager manager;
    return manager;
}

BOOL CImageManager::SetIcons(UINT toolbarId, HBITMAP bitmap)
{
    CSize size;
    std::vector<UINT> buttons;
    if (!bitmap || !LoadToolBarResource(toolbarId, size, buttons))
        return FALSE;
    // Separator buttons have id 0 and are dropped, so the remaining ids are matched to the
    // bitmap's cells from left to right.
    std::vector<UINT> ids;
    for (UINT id : buttons)
        if (id != 0)
            ids.push_back(id);
    return SetIcons(ids.data(), int(ids.size()), bitmap, size);
}

BOOL CImageManager::SetIcons(const UINT* ids, int count, HBITMAP bitmap, CSize size)
{
    BITMAP info = {};
    // The bitmap must hold count cells side by side: for example, 20 icons of 16x15 need a bitmap
    // at least 320 wide and 15 high.
    if (!bitmap || count <= 0 || size.cx <= 0 || size.cy <= 0 ||
        !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth < size.cx * count ||
        info.bmHeight < size.cy)
        return FALSE;
    // The list holds one cell size, so a different size discards every earlier icon and mapping
    // and recreates the list; the same size appends to it.
    if (!m_images.GetSafeHandle() || size != m_size) {
        RemoveAll();
        m_size = size;
        m_images.Create(size.cx, size.cy, ILC_COLOR24 | ILC_MASK, count, 8);
    }
    // Each icon is copied into a bitmap of its own so that the list takes
    // exactly one cell for it.
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC cell = CreateCompatibleDC(screen);
    HGDIOBJ oldSource = SelectObject(source, bitmap);
    // With no mask colour set, the colour of the strip's top-left pixel is treated as transparent
    // for every icon cut from it.
    COLORREF mask = m_mask != CLR_NONE ? m_mask : GetPixel(source, 0, 0);
    for (int i = 0; i < count; ++i) {
        HBITMAP image = CreateCompatibleBitmap(screen, size.cx, size.cy);
        HGDIOBJ oldCell = SelectObject(cell, image);
        // Cell i starts at x = i * size.cx; for example, the third 16-wide icon starts at x 32.
        BitBlt(cell, 0, 0, size.cx, size.cy, source, i * size.cx, 0, SRCCOPY);
        // The cell bitmap is deselected before the image list copies it.
        SelectObject(cell, oldCell);
        // A command given an icon again points at the new cell.
        int index = ImageList_AddMasked(m_images, image, mask);
        // A failed add leaves any earlier mapping for that id in place.
        if (index >= 0)
            m_index[ids[i]] = index;
        // The image list keeps its own copy, so each temporary bitmap is freed within its round.
        DeleteObject(image);
    }
    // The caller's bitmap is only deselected and stays the caller's; only the DCs made here are
    // freed.
    SelectObject(source, oldSource);
    DeleteDC(cell);
    DeleteDC(source);
    ReleaseDC(nullptr, screen);
    return TRUE;
}

void CImageManager::RemoveAll()
{
    m_images.DeleteImageList();
    m_index.clear();
}

BOOL CImageManager::Draw(CDC* dc, UINT id, CPoint point, BOOL enabled)
{
    auto found = m_index.find(id);
    if (found == m_index.end())
        return FALSE;
    if (enabled)
        return ImageList_Draw(m_images, found->second, dc->GetSafeHdc(), point.x, point.y, ILD_TRANSPARENT);
    // A disabled image is taken out as an icon so DrawState can grey it at the list's size, and
    // the icon is destroyed afterwards.
    HICON icon = ImageList_GetIcon(m_images, found->second, ILD_TRANSPARENT);
    BOOL done = DrawStateA(dc->GetSafeHdc(), nullptr, nullptr, LPARAM(icon), 0, point.x, point.y,
                           m_size.cx, m_size.cy, DST_ICON | DSS_DISABLED);
    DestroyIcon(icon);
    return done;
}
