// CNavigatorWnd: the small overview panel at the top of the preset pane. It
// shows the whole photo scaled to fit, frames the part the view shows, and
// pans the view while the user presses and drags inside it: the view is
// centred on the point under the pointer without re-rendering, and
// re-renders when the button is released.
#pragma once

#include <windows.h>

#include "Dib32.h"
#include "platform/framework/geometry.h"
#include "controls/OwnDrawnWnd.h"
#include "platform/framework/message_map.h"

class CDC;
class CVeltraneView;

class CNavigatorWnd : public COwnDrawnWnd {
public:
    CNavigatorWnd() = default;
    ~CNavigatorWnd() override;

    // A visible child (id 1234567) over the placeholder, which stays where
    // it is underneath; the thumbnail fits the placeholder's size less one
    // pixel each way, now and later.
    BOOL CreateOver(CWnd* parent, CWnd* placeholder);
    // The photo to show, resampled to fit; null or an invalid bitmap clears
    // the thumbnail.
    void SetImage(const CDib32* source);
    // The part of the photo that view shows, as fractions of the photo's
    // width and height. A report while no thumbnail is shown changes
    // nothing; one outside 0..1 hides the frame.
    void SetVisibleRect(CVeltraneView* view, double left, double top, double right, double bottom);

    // The thumbnail centred on a dark ground, and the frame.
    void Paint(CDC* dc) override;

    const CDib32& GetThumbnail() const { return m_thumbnail; }
    const CRect& GetVisibleRect() const { return m_visible; }
    CSize GetAvailableSize() const { return CSize(m_availableWidth, m_availableHeight); }
    void SetAvailableSize(int width, int height);

    // The thumbnail's size for a photo of width x height in the available
    // space: the full width, or the full height when the photo is tall;
    // never less than 1 x 1.
    static CSize ThumbnailSize(int width, int height, int availableWidth, int availableHeight);
    // A client point as offsets from the photo's centre, in fractions of the
    // thumbnail's size (-0.5 and 0.5 at its edges).
    static void PhotoPoint(CPoint point, const CSize& client, const CSize& thumbnail, double* x,
                           double* y);

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Whether a press or drag can move the view: a view reported, a frame
    // shown and a thumbnail to measure the pointer against.
    bool CanPan() const;
    void CenterViewOn(CPoint point);

    CDib32 m_thumbnail;
    int m_availableWidth = 0;
    int m_availableHeight = 0;
    BOOL m_dragging = FALSE;
    CRect m_visible;
    CVeltraneView* m_view = nullptr;
};
