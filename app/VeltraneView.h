// CVeltraneView: the view of the open photo. It shows the tone-mapped
// visible region at the current zoom, the quick preview stretched while a
// slider is dragged, or the untreated photo while the user moves around;
// it zooms in steps or to fit the window, keeps the document's visible
// region in step with what is on screen (which runs the tone mapping) and
// hosts the progress strip of the tone engine.
#pragma once

#include <windows.h>

#include "ProgressStrip.h"
#include "platform/framework/geometry.h"
#include "platform/framework/view.h"

class CVeltraneDoc;

class CVeltraneView : public CView {
public:
    CVeltraneView() = default;
    ~CVeltraneView() override;

    CVeltraneDoc* GetDocument() const;

    // Zoom so that the photo and a 12-pixel margin on each side fit the
    // client area; then the scroll ranges, the visible region and a repaint.
    // Nothing without a photo or with an empty client area.
    void ZoomToFit();
    // Zoomed size, scroll ranges and positions; then cuts and processes the
    // visible region and reports it to the navigator.
    void UpdateScrollRanges();
    // Hands the part of the photo seen through the drawable area, at the
    // zoom, to the document to cut and tone-map.
    void UpdateVisibleRegion();
    // Tells the navigator which part of the photo is seen (fractions).
    void ReportVisibleRect();
    // Sets the scroll offsets, limited to the ranges, and reports the
    // visible part; repaints at once when redrawNow, else invalidates.
    void ScrollTo(int x, int y, BOOL redrawNow);
    // Navigator drag: centres the view on a point given as offsets from the
    // photo's centre in fractions of its width and height, showing the
    // untreated photo; nothing is tone-mapped.
    virtual void CenterOn(double fx, double fy);
    // Navigator release: cuts and tone-maps the visible region again.
    virtual void Reprocess();
    // A client point in source pixels.
    CPoint ClientToImage(int x, int y) const;
    // The area the photo is drawn in: the client area less the 12 pixels of
    // the scroll bars at the right and the bottom.
    CRect GetDrawableArea() const;
    // Client position of the photo's top-left corner.
    CPoint GetPhotoOrigin() const;

    // The progress strip along the bottom, created on first use, set to 0
    // and shown; the tone engine writes into its fraction.
    CWnd* ShowProgress();
    void HideProgress();
    double* GetProgressTarget();

    // Closes the file-browser pane when it is open.
    void CloseBrowserPane();

    double GetZoom() const { return m_zoom; }
    void SetZoom(double zoom) { m_zoom = zoom; }
    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }

    void OnDraw(CDC* dc) override;
    void OnInitialUpdate() override;

    DECLARE_DYNCREATE(CVeltraneView)

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT id);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnZoomActual();
    afx_msg void OnZoomFit();
    afx_msg void OnUpdateZoom(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // Zoom changed by a command: ranges, visible region and a repaint.
    void ApplyZoom();
    int Zoomed(int length) const { return int(length * m_zoom); }
    int Unzoomed(int length) const { return int(length / m_zoom); }
    bool HasPhoto() const;
    // A label on a blue band at the top-left of the drawable area's rest.
    void DrawLabel(CDC* dc, LPCSTR text, CPoint at, const CRect& drawable);

    CProgressStrip m_progress;
    double m_zoom = 1.0;
    int m_zoomedWidth = 0;
    int m_zoomedHeight = 0;
    int m_scrollY = 0;
    int m_scrollX = 0;
    // Half ranges of the scroll offsets: -range..range.
    int m_rangeX = 0;
    int m_rangeY = 0;
};
