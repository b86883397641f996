// CImageManager: the icons of the commands, one per command id, cut from
// toolbar bitmaps. The transparent colour is unset by default: then the
// colour of each bitmap's top-left pixel is the one left out.
#pragma once

#include <windows.h>

#include <map>

#include "platform/framework/dc.h"
#include "platform/framework/geometry.h"
#include "platform/framework/image_list.h"

class CImageManager {
public:
    static CImageManager& Instance();

    // Icons for the commands of toolbar resource toolbarId, in button
    // order with separators skipped, cut from bitmap (not taken over).
    // FALSE for a null bitmap, a missing resource or a bitmap narrower
    // than the buttons.
    BOOL SetIcons(UINT toolbarId, HBITMAP bitmap);
    // Icons for count commands, each size wide, from bitmap.
    BOOL SetIcons(const UINT* ids, int count, HBITMAP bitmap, CSize size);
    BOOL HasIcon(UINT id) const { return m_index.count(id) != 0; }
    CSize GetIconSize() const { return m_size; }
    void RemoveAll();

    // CLR_NONE while unset.
    COLORREF GetMaskColor() const { return m_mask; }
    void SetMaskColor(COLORREF colour) { m_mask = colour; }

    // Draws the icon of id at point; disabled icons are drawn greyed.
    BOOL Draw(CDC* dc, UINT id, CPoint point, BOOL enabled);

private:
    CImageManager() = default;

    CImageList m_images;
    std::map<UINT, int> m_index;
    CSize m_size = CSize(16, 15);
    COLORREF m_mask = CLR_NONE;
};
