// CMemoryDC: an off-screen device context for flicker-free painting. Drawing
// goes to a bitmap the size of the painted area, in the target's own logical
// coordinates; destroying the object copies the picture to the target. On a
// printer the object draws straight into the printer's context instead.
#pragma once

#include <windows.h>

#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/geometry.h"

class CMemoryDC : public CDC {
public:
    // rect: the area covered, in the target's logical coordinates; the
    // target's clip box when null.
    explicit CMemoryDC(CDC* target, const RECT* rect = nullptr);
    ~CMemoryDC() override;

    const CRect& GetRect() const { return m_rect; }

private:
    CBitmap m_bitmap;
    HGDIOBJ m_previousBitmap = nullptr;
    CDC* m_target;
    CRect m_rect;
    BOOL m_offScreen;
};
