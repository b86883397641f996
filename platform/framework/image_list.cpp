/*
 * Wraps an image-list handle in a CImageList object and keeps a per-thread map from handles to the
 * objects that hold them. FromHandle hands out views of existing handles, and DeleteTempMap clears
 * the map's temporaries. Each Create builds or loads a list and then attaches it. Detach unlinks
 * the object from the map, and DeleteImageList destroys the handle that Detach gives back.
 */
#include "platform/framework/image_list.h"

#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/handle_map.h"
#include "platform/framework/module.h"

namespace {

CHandleMap<HIMAGELIST, CImageList>& Map()
{
    // thread_local gives each thread its own map, so a handle attached on one thread is not found
    // by FromHandle on another. The map gets view make and release functions keyed on
    // m_hImageList.
    static thread_local CHandleMap<HIMAGELIST, CImageList> map(AfxMakeView<HIMAGELIST, CImageList, &CImageList::m_hImageList>,
                                                   AfxReleaseView<HIMAGELIST, CImageList, &CImageList::m_hImageList>);
    return map;
}

}  // namespace

CImageList* CImageList::FromHandle(HIMAGELIST h)
{
    return Map().FromHandle(h);
}

void CImageList::DeleteTempMap()
{
    Map().DeleteTemporaries();
}

BOOL CImageList::Attach(HIMAGELIST h)
{
    return Map().AttachOwner(this, m_hImageList, h);
}

HIMAGELIST CImageList::Detach()
{
    if (!m_hImageList)
        return nullptr;  // nothing held: the map, perhaps gone at thread exit, is left alone
    return Map().DetachOwner(this, m_hImageList);
}

BOOL CImageList::DeleteImageList()
{
    // Detaching first unlinks the object from the map before the handle is destroyed. An empty
    // object gives FALSE without calling ImageList_Destroy.
    HIMAGELIST h = Detach();
    return h ? ImageList_Destroy(h) : FALSE;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // An object that already holds a list refuses, so its current handle is neither replaced nor
    // leaked.
    if (m_hImageList)
        return FALSE;
    HIMAGELIST h = ImageList_Create(cx, cy, flags, initial, grow);
    if (h && Attach(h))
        return TRUE;
    // When Attach fails, the new list has no owner, so it is destroyed here to avoid leaking it.
    if (h)
        ImageList_Destroy(h);
    return FALSE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    if (m_hImageList)
        return FALSE;
    // The bitmap comes from the resource module, so AfxSetResourceHandle changes where it is
    // looked up. The cell height is the bitmap's height.
    HIMAGELIST h = ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmapId), cx,
                                        grow, mask, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    if (h && Attach(h))
        return TRUE;
    if (h)
        ImageList_Destroy(h);
    return FALSE;
}

CSize CImageList::GetIconSize() const
{
    int cx = 0, cy = 0;
    // If the call fails, cx and cy stay 0 and the result is CSize(0, 0).
    ImageList_GetIconSize(m_hImageList, &cx, &cy);
    return CSize(cx, cy);
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    return ImageList_AddMasked(m_hImageList, HBITMAP(bitmap->GetSafeHandle()), mask);
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask)
{
    return ImageList_Add(m_hImageList, HBITMAP(bitmap->GetSafeHandle()),
                         HBITMAP(mask->GetSafeHandle()));
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style)
{
    return ImageList_Draw(m_hImageList, index, dc->GetSafeHdc(), point.x, point.y, style);
}
