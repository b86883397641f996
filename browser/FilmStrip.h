// CFilmStrip: one row of thumbnails of the input files (the image files of
// the folder last listed), left to right in list order, in the bottom pane.
// Thumbnails come from a loader thread of the strip's own through a
// 200-slot cache that is reused in ring order, so only the cells drawn last
// are loaded. The strip scrolls sideways by dragging, by the wheel and by
// two arrow zones at its ends; a click on a cell selects it and is reported
// to the parent with a posted WM_HSCROLL (code 8, the file's index in the
// high word, the strip's window in lParam). Dimmed, while the file browser
// is open in the view, it draws its thumbnails grey and ignores the mouse.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

#include "browser/ThumbSlots.h"
#include "browser/WorkerThread.h"
#include "imaging/RasterImage.h"
#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"
#include "platform/framework/message_map.h"
#include "platform/framework/wnd.h"

class CFilmStrip : public CWnd, public CWorkerThread {
public:
    CFilmStrip();
    ~CFilmStrip() override;

    // Creates the strip over rect of parent as a visible child with id
    // 123456; an existing window is only shown.
    BOOL Create(const RECT& rect, CWnd* parent);

    // Takes a copy of the list, starts the loader when it does not run,
    // keeps the selected file selected where the list still holds it (else
    // none), scrolls the selection into view (to the first cell without
    // one) and repaints.
    void SetFileList(const CStringArray& files);
    const CStringArray& GetFileList() const { return m_files; }
    // No selection, scrolled to the first cell; no repaint.
    void ResetSelection();
    // No selection, the strip where it is; repaints.
    void ClearSelection();
    // Selects the first file whose lower-cased path equals the lower-cased
    // path; FALSE (selection unchanged) for an empty path or none. No repaint.
    BOOL SelectFile(const CString& path);
    // Scrolls a selection out of view back in (second cell from the left,
    // or one cell before the right edge) and repaints.
    void ShowSelected();
    CString GetSelectedPath() const;
    int GetSelected() const { return m_selected; }
    void SetDimmed(BOOL dimmed);
    BOOL IsDimmed() const { return m_dimmed; }
    // A wheel message of the main frame (screen coordinates): taken, TRUE,
    // when the strip is visible, enabled, not dimmed and under the point.
    BOOL HandleMouseWheel(UINT keys, short delta, int screenX, int screenY);

    int GetScrollOffset() const { return m_scrollOffset; }
    int GetCellWidth() const { return m_cellWidth; }
    // The thumbnail cache, for tests.
    ThumbSlots<CRasterImage>& GetSlots() { return m_slots; }

protected:
    void Run() override;
    void OnStopRequested() override { m_slots.Wake(); }

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT id);
    afx_msg void OnDestroy();
    // The loader's thread ended: one that died in a thumbnail leaves that
    // file a grey cell, and a new loader takes the others.
    afx_msg LRESULT OnLoaderEnded(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

protected:
    // The loader's work for one slot: the fitted thumbnail, or a grey cell
    // (virtual for tests, whose loader can die in it).
    virtual std::unique_ptr<CRasterImage> LoadThumbnail(const ThumbJob& job);

private:
    RECT Client() const;
    int Limit() const;
    void Repaint();
    // Painting.
    void DrawCell(CDC* dc, const RECT& cell, int index);
    void DrawThumbnail(CDC* dc, const RECT& cell, const CRasterImage& thumb, bool selected);
    void DrawArrow(CDC* dc, const RECT& client, int arrow);
    // The grey cell of a file that cannot be read.
    static std::unique_ptr<CRasterImage> GreyCell(const ThumbJob& job);

    ThumbSlots<CRasterImage> m_slots;
    // The loader's job in hand.
    ThumbJob m_job;
    // The window the loader repaints after each thumbnail: the strip's own,
    // set when it is created and cleared when it goes.
    std::atomic<HWND> m_repaintWindow{nullptr};
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_scrollOffset = 0;
    CRasterImage m_spinner;
    BOOL m_dimmed = FALSE;
    CStringArray m_files;
    RECT m_leftArrow = {};
    RECT m_rightArrow = {};
    int m_pressed = 0;
    int m_selected = -1;
    int m_prePressSelected = -1;
    int m_hoveredArrow = -1;
    int m_arrowScroll = -1;
    POINT m_pressPoint = {};
    POINT m_lastPoint = {};
};
