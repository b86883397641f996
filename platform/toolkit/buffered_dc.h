// CBufferedDC: a device context that paints into an off-screen bitmap the
// size of a rectangle of the target and copies the picture to the target
// when it is released (destroyed). Coordinates are the target's.
#pragma once

#include <windows.h>

#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/geometry.h"

class CBufferedDC : public CDC {
public:
    CBufferedDC(CDC* target, const CRect& rect);
    ~CBufferedDC() override;
    CBufferedDC(const CBufferedDC&) = delete;
    CBufferedDC& operator=(const CBufferedDC&) = delete;

    CDC* GetTarget() const { return m_target; }

private:
    CDC* m_target;
    CRect m_rect;
    CBitmap m_bitmap;
    HGDIOBJ m_previousBitmap = nullptr;
};
