// CFolderList: the narrow list beside the thumbnail browser. It shows the
// fixed, removable and network drives and, below the drive of the current
// folder, that folder's chain of parents with their sub-folders, as an
// indented tree of 16-pixel rows. A click lists a row's folder in the
// browser and unfolds it; a click on the selected row folds or unfolds it;
// the selected row's star (or a right click on it) adds it to the
// favourites. The list scrolls by dragging, its own bar and the wheel, and
// springs back when overscrolled.
#pragma once

#include <windows.h>

#include "browser/ListScrollBar.h"
#include "browser/ThumbBrowser.h"
#include "imaging/RasterImage.h"
#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"
#include "platform/framework/image_list.h"
#include "platform/framework/message_map.h"
#include "platform/framework/wnd.h"

class CFolderList : public CWnd {
public:
    CFolderList();
    ~CFolderList() override;

    // Creates the list over a placeholder of parent (its right edge set to
    // right when above 0) as a visible child with id 123457; an existing
    // window is only shown.
    BOOL CreateOver(CWnd* parent, CWnd* placeholder, int right);
    void LoadImageList();
    void LoadStars();
    void SetPath(const CString& path);
    // Rebuilds the rows: the drives, then the levels of path unfolded.
    void Rebuild(const CString& path);
    void ScrollToSelection();
    void ClearHover();
    BOOL HandleMouseWheel(UINT keys, short delta, int screenX, int screenY);
    // The row under a client y (not compared with the row count).
    int RowAt(int x, int y) const;
    // Backslashes in a path minus 1, at least 0.
    static int GetDepth(const CString& path);

    int GetRowCount() const { return m_rows.GetSize(); }
    const CString& GetRow(int i) const { return m_rows[i]; }
    int GetSelectedRow() const { return m_selectedRow; }
    int GetScrollOffset() const { return m_scrollOffset; }

    CThumbBrowser* m_browser = nullptr;
    int m_expanded = 1;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT id);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    void AddPathLevels(CString path);
    BOOL SelectLevel(CString level);
    void InsertSubfolders(int row, CString folder);
    void WheelStep(short delta, POINT screen);
    void Repaint();
    RECT Client() const;
    // The scroll bar: the right 12 pixels of the client.
    CListScrollBar::Track BarTrack() const;
    void PaintScrollBar(CDC* dc, const RECT& client);
    // The selected row index when it names a row, else -1.
    int SelectedRowIndex() const;

    int m_pressedRow = 0;
    int m_pressY = 0;
    int m_lastY = 0;
    HCURSOR m_handCursor = nullptr;
    RECT m_starRect = {};
    CRasterImage m_star;
    CRasterImage m_star2;
    int m_starHover = 0;
    CListScrollBar m_bar{18};
    int m_pressed = 0;
    int m_scrollOffset = 0;
    CStringArray m_rows;
    CStringArray m_driveLabels;
    int m_hoverRow = -1;
    int m_scrollLimit = 10;
    int m_selectedRow = -1;
    CImageList m_icons;
};
