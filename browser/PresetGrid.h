// CPresetGrid: the owner-drawn list of presets in the preset pane. Items are
// a small preview picture and a name on shaded cells, laid out in columns of
// equal cells (height = width x aspect) or, in list mode, in rows of a fixed
// height with the name right of the picture. The user scrolls by dragging
// the list itself (an overscroll springs back), by dragging or clicking the
// scroll bar drawn inside the control, or with the wheel the parent
// forwards; typing letters and digits over the list filters it by name. A
// click (a release without dragging) or a double-click posts WM_HSCROLL
// with code PresetGridChosen (8) and the item's index to the parent.
//
// Display positions: without a search text a display position is the item
// index; with one it is a position among the items that match. The
// selection and the hover position are display positions; notifications
// carry item indices.
#pragma once

#include <windows.h>

#include <optional>

#include "RasterImage.h"
#include "browser/FittedName.h"
#include "browser/ListScrollBar.h"
#include "controls/OwnDrawnWnd.h"
#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"
#include "platform/framework/geometry.h"
#include "platform/framework/message_map.h"

class CDC;

// The WM_HSCROLL code of a chosen item (its index is the position).
const UINT PresetGridChosen = 8;

struct PresetGridItem {
    CString name;  // display name: the item's text and what the search matches
    CString path;  // the preset file the item stands for
    CRasterImage thumbnail;
    // The name as the item shows it, measured when first painted.
    std::optional<CFittedName> caption;
};

class CPresetGrid : public COwnDrawnWnd {
public:
    static const UINT_PTR kSpringTimer = 1;
    // The longest search text, in characters.
    static const int kSearchLength = 10;
    // The shortest scroll-bar thumb.
    static constexpr int kMinThumb = 16;

    // Where things lie for the current client size, scroll offset and items.
    struct Layout {
        CRect content;      // the item area: the client less the margins
        int cellWidth = 0;  // the pitch of a column
        int rowHeight = 0;  // the pitch of a row
        int contentHeight = 0;
        int limit = 0;      // the most negative regular offset; >= 0 when all fits
    };

    CPresetGrid();
    ~CPresetGrid() override;

    // A visible child (id 123456) over the placeholder, which is hidden; an
    // existing window is only shown.
    BOOL CreateOver(CWnd* parent, CWnd* placeholder);

    void SetListMode(BOOL on) { m_listMode = on; }
    void SetRowHeight(int height) { m_rowHeight = height; }
    void SetColumns(int columns) { m_columns = columns > 0 ? columns : 1; }
    void SetFrame(BOOL on) { m_frame = on; }

    // Appends an item holding a copy of the thumbnail as it is (it may be
    // empty); empties the search text.
    void AddItem(const CRasterImage& thumbnail, const CString& name, const CString& path);
    // Deletes every item; empties the search text.
    void RemoveAll();
    // The item's path; "" for an index out of range.
    CString GetItemPath(int index) const;
    CString GetItemName(int index) const;
    int GetCount() const { return m_items.GetSize(); }
    // The selected display position; -1 none.
    int GetSelectedIndex() const { return m_selection; }
    // The item index shown at a display position; -1 none.
    int ItemAt(int position) const;
    // Empties the search text, selects the position and scrolls it into view.
    void SelectIndex(int position);
    // Selects the first item whose path matches without regard to case.
    void SelectByPath(const CString& path);
    // The parent's wheel forwarding: scrolls one step and answers TRUE when
    // the window is visible and enabled and the screen point lies in its
    // client area; else FALSE.
    BOOL HandleMouseWheel(UINT keys, short delta, int screenX, int screenY);

    const CString& GetSearchText() const { return m_searchText; }
    int GetScrollOffset() const { return m_offset; }
    void SetScrollOffset(int offset) { m_offset = offset; }
    int GetHoverPosition() const { return m_hover; }
    // The layout for the current client size and state.
    Layout GetLayout() const;
    // The display position under a client point: the selection for a point
    // above the content or past the matches; may lie past the last item
    // without a search text.
    int HitTest(CPoint point) const;

    // The cells, the scroll bar, the frame and the search bar.
    void Paint(CDC* dc) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnTimer(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // Filters by the search text and finds the selected name again.
    void Refilter();
    // Scrolls the selection into view (to the top without one).
    void EnsureSelectionVisible();
    void ScrollByWheel(short delta);
    // The display name at a position; "" when it shows no item.
    CString NameAt(int position) const;
    int VisibleCount() const;
    void Repaint();
    void PaintCell(CDC* dc, const Layout& layout, int position, const CRect& cell);
    void PaintScrollBar(CDC* dc, const Layout& layout);
    // The scroll bar's track in the content; pointer counts over the bar
    // from zoneLeft on.
    CListScrollBar::Track BarTrack(const Layout& layout, int zoneLeft) const;
    void PaintSearchBar(CDC* dc, const CRect& client);

    CString m_searchText;
    CString m_selectedName;
    int m_hover = -1;
    HCURSOR m_handCursor = nullptr;
    BOOL m_frame = FALSE;
    BOOL m_pressed = FALSE;
    int m_offset = 0;
    int m_limit = 0;
    int m_selection = 0;
    CPoint m_pressPoint{0, 0};
    CPoint m_lastPoint{0, 0};
    float m_aspect = 0.75f;
    int m_columns = 4;
    CPtrArray m_items;
    int m_prePressSelection = -1;
    CString m_prePressName;
    CListScrollBar m_bar{kMinThumb};
    CRect m_barRect;  // the scroll bar as last painted; empty without one
    CRect m_escBox;
    BOOL m_searchEnabled = TRUE;
    CUIntArray m_filtered;
    BOOL m_newSearch = TRUE;
    BOOL m_listMode = FALSE;
    int m_rowHeight = 60;
    // The names' glyph format and ellipsis, measured at the first paint.
    UINT m_captionFormat = 0;
    CFittedName m_captionEllipsis;
};
