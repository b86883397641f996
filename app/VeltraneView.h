// CVeltraneView: the view of the open photo. It shows the tone-mapped
// visible region at the current zoom, the quick preview stretched while a
// slider is dragged, or the untreated photo while the user moves around;
// it zooms in steps or to fit the window, keeps the document's visible
// region in step with what is on screen (which runs the tone mapping) and
// hosts the progress strip of the tone engine.
//
// It is also where the user picks photos: the file-browser pane over the
// whole view (command 32791), the open-folder command (32812), files dropped
// on it, and the "&Файл" menu as its context menu.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include "ProgressStrip.h"
#include "controls/SkinScrollBar.h"
#include "platform/framework/geometry.h"
#include "platform/framework/view.h"

class CFileBrowserDlg;
class CVeltraneDoc;

class CVeltraneView : public CView {
public:
    CVeltraneView();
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
    // Sets the scroll offsets, limited to the ranges, moves the bars' thumbs
    // there and reports the visible part; repaints at once when redrawNow,
    // else invalidates.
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

    // Closes the file-browser pane when it is open: the scroll bars come
    // back, the pane goes, the help shows "index", the film strip takes the
    // input files again and the view the focus.
    void CloseBrowserPane();
    // The pane's own handlers end it through these, so that it is never
    // deleted while one of them runs: the pane closes once the handler has
    // returned. OnBrowserPaneOpen hands over a choice (path, or "" for the
    // pane's selected files), whose first file then opens.
    void CloseBrowserPaneLater();
    void OnBrowserPaneOpen(const CString& path);
    CFileBrowserDlg* GetBrowserPane() const { return m_browserPane; }
    // The first sub-menu of menu menuId as the toolkit's popup bar at screen
    // point (x, y), owned by the main window; (-1, -1) with a window: 5
    // pixels into the window's client area. The chosen command, or 0.
    int ShowContextMenu(UINT menuId, int x, int y, CWnd* window, int flags);
    // The help pane's page, through the document.
    void ShowHelpPage(const CString& page);

    double GetZoom() const { return m_zoom; }
    void SetZoom(double zoom) { m_zoom = zoom; }
    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }

    void OnDraw(CDC* dc) override;
    // The skinned bars stand in for the window's own: the framework's
    // scroll-bar calls on the view act on them.
    CScrollBar* GetScrollBarCtrl(int bar) const override;
    void OnInitialUpdate() override;

    DECLARE_DYNCREATE(CVeltraneView)

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // The print dialog; without any printer installed the user is told so.
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    // The open-folder command's folder picker, starting in start: 1 and the
    // folder when one was accepted.
    virtual int BrowseForFolder(const CString& start, CString& folder);

    // Panning: the untreated photo follows the mouse while the left button
    // is held; the region is rendered again on release when it moved.
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    // Scrolling with the bars: the untreated photo moves; the region is
    // rendered again at the end of the scroll.
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnTimer(UINT id);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg void OnOpenFiles();
    afx_msg void OnUpdateOpenFiles(CCmdUI* ui);
    afx_msg void OnOpenFolder();
    afx_msg LRESULT OnPaneCloseRequest(WPARAM serial, LPARAM);
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnZoomActual();
    afx_msg void OnZoomFit();
    afx_msg void OnUpdateZoom(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // Opens the application's pending command line, one path, as the
    // document's command-line open does (a photo or a project file).
    void OpenPendingCommandLine();
    // Zoom changed by a command: ranges, visible region and a repaint.
    void ApplyZoom();
    int Zoomed(int length) const { return int(length * m_zoom); }
    int Unzoomed(int length) const { return int(length / m_zoom); }
    bool HasPhoto() const;
    // A label on a blue band at the top-left of the drawable area's rest.
    void DrawLabel(CDC* dc, LPCSTR text, CPoint at, const CRect& drawable);

    BOOL m_dragging = FALSE;
    CPoint m_lastMouse;
    BOOL m_moved = FALSE;
    HCURSOR m_handCursor;
    // A bar's scroll code applied to its position (a thumb code: the bar's
    // track position): the new offset, or false when the code moves nothing.
    bool ScrollByCode(CScrollBar& bar, UINT code, int& offset);
    // One bar's scroll message: the untreated photo moves with the bar's
    // offset, and the end of the scroll renders the region again.
    void Scroll(CScrollBar& bar, UINT code, int& offset);

    // Shows or hides both scroll bars.
    void ShowScrollBars(BOOL show);
    // Asks for the pane's close (and the file to open after it) by a
    // message to the view itself.
    void PostPaneClose(const CString& openAfter);
    // Destroys and deletes the pane without any hand-over.
    void DestroyBrowserPane();

    CFileBrowserDlg* m_browserPane = nullptr;
    // Counts the panes opened, so that a close asked for by one pane never
    // closes a later one.
    WPARAM m_paneSerial = 0;
    CString m_openAfterClose;
    CProgressStrip m_progress;
    mutable CSkinScrollBar m_hBar;
    mutable CSkinScrollBar m_vBar;
    double m_zoom = 1.0;
    int m_zoomedWidth = 0;
    int m_zoomedHeight = 0;
    int m_scrollY = 0;
    int m_scrollX = 0;
    // Half ranges of the scroll offsets: -range..range.
    int m_rangeX = 0;
    int m_rangeY = 0;
};
