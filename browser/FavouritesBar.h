// CFavouritesBar: the row of favourite-folder tabs along the bottom of the
// thumbnail browser. It keeps the list (read from and saved to the
// favourites file), animates a new tab flying in, a tab sliding away on
// removal and a star blinking on a tab added twice, follows the mouse over
// the tabs and their close boxes, and paints itself.
//
// It is not a window: it draws into its owner's client area and runs its
// animations on the owner's timer 1 (the owner calls Tick on every tick).
#pragma once

#include <windows.h>

#include <vector>

#include "browser/FittedName.h"
#include "imaging/RasterImage.h"
#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"
#include "platform/framework/wnd.h"

class CDC;

class CFavouritesBar {
public:
    // A tab is as wide as its name, its star and their margins need, but
    // no narrower than kMinTabWidth and no wider than kMaxTabWidth (two
    // narrowest tabs and the gap between them); a longer name is cut with
    // an ellipsis.
    static constexpr int kMinTabWidth = 78;
    static constexpr int kMaxTabWidth = 2 * kMinTabWidth + 2;

    // Reads the favourites from favouritesFolder (the program's: the
    // all-users application-data folder; empty: none are read or saved).
    CFavouritesBar(CWnd& owner, const CString& favouritesFolder);

    // Loads the star icons from the program folder, once.
    void LoadIcons(const CString& programFolder);

    // The list. A path is added (and saved) once, when the file would give
    // it back (IsKeptFavourite) and the list holds fewer than
    // kMaxFavourites; adding it again blinks its star.
    void Add(const CString& path, POINT screenPoint);
    BOOL Contains(const CString& path) const;
    const CStringArray& GetList() const { return m_favourites; }
    CString GetFilePath() const;
    // The bar shows (and takes the bottom of the owner) while it holds a tab.
    BOOL IsShown() const { return m_favourites.GetSize() > 0; }

    // Input, in the owner's client coordinates.
    // The tab under a point, or -1.
    int TabAt(CPoint point) const;
    BOOL IsOnCloseBox(CPoint point) const;
    // Starts the removal countdown of the tab under (x, y); FALSE off the tabs.
    BOOL StartRemoval(int x, int y);
    // Follows the mouse: TRUE when the point is on a tab (the move is the
    // bar's). repaint is set when the bar's look changed.
    BOOL Hover(CPoint point, BOOL pressed, BOOL& repaint);
    // The mouse is over something that hides the bar's close box.
    void LeaveCloseBox() { m_closeHover = 0; }

    // Animation: one step per owner timer tick.
    void Tick();
    // A tab flies in or slides away (fast ticks), or a star blinks (slow ticks).
    BOOL IsMoving() const { return m_flyIn > 0 || m_removalCountdown > 0; }
    BOOL IsBlinking() const { return m_blinkCountdown > 0; }

    // Paints the bar along the bottom of client and places the close box.
    void Paint(CDC* dc, const RECT& client);

private:
    RECT Client() const;
    void Save();
    // The width of each tab, measured once per change of the list.
    const std::vector<int>& TabWidths() const;

    CWnd& m_owner;
    CStringArray m_favourites;
    CString m_favouritesFolder;
    BOOL m_saveFailureShown = FALSE;
    CRasterImage m_star;
    CRasterImage m_star2;
    RECT m_closeArea = {};
    int m_closeHover = 0;
    int m_hoveredTab = -1;
    int m_removalIndex = -1;
    int m_removalCountdown = 0;
    int m_blinkCountdown = 0;
    int m_blinkIndex = -1;
    int m_flyIn = 0;
    int m_flyInX = 0;
    int m_flyInY = 0;
    mutable std::vector<int> m_tabWidths;
    // What TabWidths measured them from: each tab's name, and the ellipsis
    // a cut name ends with.
    mutable std::vector<CFittedName> m_names;
    mutable CFittedName m_ellipsis;
};
