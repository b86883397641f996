#include "platform/framework/image_list.h"

#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/handle_map.h"
#include "platform/framework/module.h"

namespace {

CImageList* MakeView(HIMAGELIST h)
{
    CImageList* view = new CImageList;
    view->m_hImageList = h;
    return view;
}

void ReleaseView(CImageList* view)
{
    view->m_hImageList = nullptr;
}

CHandleMap<HIMAGELIST, CImageList>& Map()
{
    static thread_local CHandleMap<HIMAGELIST, CImageList> map(MakeView, ReleaseView);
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
    if (m_hImageList || !h || !Map().SetPermanent(h, this))
        return FALSE;
    m_hImageList = h;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = m_hImageList;
    if (h)
        Map().RemovePermanent(h, this);
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::DeleteImageList()
{
    HIMAGELIST h = Detach();
    return h ? ImageList_Destroy(h) : FALSE;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    if (m_hImageList)
        return FALSE;
    HIMAGELIST h = ImageList_Create(cx, cy, flags, initial, grow);
    if (h && Attach(h))
        return TRUE;
    if (h)
        ImageList_Destroy(h);
    return FALSE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    if (m_hImageList)
        return FALSE;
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
