// CItemList: a small owner-painted list of one-line rows, each an icon and a
// text standing for a file path and an item-data value (the batch dialog's
// file list). The user scrolls it by dragging the rows themselves, with an
// overscroll that springs back, or by dragging the thin strip at its right
// edge; a click on a row selects it and posts WM_HSCROLL with code 8 and the
// row to the parent.
#pragma once

#include <windows.h>

#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"
#include "platform/framework/geometry.h"
#include "platform/framework/image_list.h"
#include "controls/OwnDrawnWnd.h"
#include "platform/framework/message_map.h"

class CDC;

class CItemList : public COwnDrawnWnd {
public:
    static const int kRowHeight = 16;
    static const int kStripWidth = 12;
    // The spring-back timer.
    static const UINT_PTR kSpringTimer = 1;

    // Loads the hand cursor shown while the rows are dragged.
    CItemList();
    ~CItemList() override;

    // The row icons: a bitmap resource cut into cells cellWidth wide, magenta
    // transparent. Every row shows cell 0.
    void LoadImages(UINT bitmapId, int cellWidth);
    // Creates the list over the placeholder's rectangle (a width above 0
    // replaces its right edge) and hides the placeholder.
    BOOL CreateInPlaceOf(CWnd* parent, CWnd* placeholder, int width);
    // A visible child (id 123457) at rect; only shows an existing window.
    BOOL Create(const RECT& rect, CWnd* parent);

    void AddItem(const CString& name, const CString& path, DWORD data);
    // Empties the rows; selection, hover and scroll offset stay.
    void RemoveAll();
    int GetCount() const { return m_names.GetSize(); }
    // The selected row's path; empty when the selection is not a row.
    CString GetSelectedPath() const;
    int GetSelection() const { return m_selection; }
    int GetScrollOffset() const { return m_offset; }
    void SetScrollOffset(int offset) { m_offset = offset; }
    // Selects a valid row and scrolls it into view; nothing otherwise.
    void SelectIndex(int index);
    // Selects the first row whose name, else path (both without regard to
    // case), else item data matches; FALSE when none does.
    BOOL SelectItem(const CString& name, const CString& path, DWORD data);
    // Scrolls a selected row below the visible part to three rows below the
    // top, one above it to the top; without a selection to the start.
    void EnsureVisible();
    // The row under a client point, rounded down: a point above the first
    // row gives a negative row.
    int RowAt(int x, int y) const;

    // The rows, the strip when they do not fit, and the frame.
    void Paint(CDC* dc) override;

    // One step of the spring-back towards 0 .. limit.
    static int SpringStep(int offset, int limit);
    // The strip's thumb for a list of height H scrolled to offset with the
    // given limit (below 0): the strip's width from its top K to its bottom.
    static CRect StripThumb(int offset, int limit, const CRect& client);

protected:
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg LRESULT OnCaptureChanged(WPARAM wp, LPARAM lp);
    afx_msg void OnTimer(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    bool IsRow(int row) const { return row >= 0 && row < GetCount(); }
    bool InStrip(CPoint point) const;
    // The offset that centres the strip's thumb at y (plus the grab).
    int OffsetForStrip(int y) const;

    int m_pressedItem = -1;
    CPoint m_pressPoint{0, 0};
    CPoint m_lastPoint{0, 0};
    HCURSOR m_handCursor = nullptr;
    BOOL m_imagesLoaded = FALSE;
    CImageList m_images;
    BOOL m_pressed = FALSE;
    int m_offset = 0;
    CStringArray m_paths;
    CStringArray m_names;
    CUIntArray m_data;
    int m_hoverRow = -1;
    int m_limit = 0;
    int m_selection = -1;
    BOOL m_stripHover = FALSE;
    BOOL m_stripDrag = FALSE;
    CRect m_thumb;
    int m_thumbGrab = 0;
};
