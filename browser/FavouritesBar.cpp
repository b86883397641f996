/*
 * Keeps the favourite-folder list and draws it as tabs along the bottom of the owner's client
 * area. The constructor reads the file; Add and Tick change the list, save it and clear
 * m_tabWidths so that TabWidths measures again. TabWidths rebuilds m_names and m_tabWidths
 * together, and Paint, TabAt and Hover index both by tab position, so each of them calls TabWidths
 * before using them. The animations are countdowns stepped by Tick: m_flyIn shrinks for the newest
 * tab, m_removalCountdown lowers a tab before it is removed, and m_blinkCountdown alternates the
 * two star images.
 */
#include "browser/FavouritesBar.h"

#include <algorithm>
#include <string>

#include "browser/BrowserDrawing.h"
#include "browser/FavouritesFile.h"
#include "browser/FavouritesStore.h"
#include "controls/Drawing.h"
#include "platform/framework/dc.h"
#include "platform/framework/message_box.h"

namespace {

// Tabs fill the bottom 16 rows; the bar's background in Paint is 17 rows high, one row above the
// tabs.
const int kTabHeight = 16;
const int kTabGap = 2;          // between two tabs; half of it before the first
const int kTextLeft = 5;        // from the tab's left edge to its name
const int kStarLeft = 19;       // from the star's left edge to the tab's right one
const int kStarGap = 2;         // between the name and the star
const int kFlyInWidth = 200;    // a new tab's width where it starts flying in

// The font the tab names are drawn and measured in: the browser's.
void CreateTabFont(CFont& font)
{
    CreateMenuFont(font, -10);
}

}  // namespace

CFavouritesBar::CFavouritesBar(CWnd& owner, const CString& favouritesFolder)
    : m_owner(owner), m_favouritesFolder(favouritesFolder)
{
    const CString path = GetFilePath();
    if (!path.IsEmpty())
        ReadFavouritesFile(path, m_favourites);
}

void CFavouritesBar::LoadIcons(const CString& programFolder)
{
    // Each star is loaded only while it has no pixels, so a load that failed is tried again on the
    // next call.
    if (!m_star.HasPixels())
        m_star.Load(programFolder + "\\star1.yqe", FileTypePng);
    if (!m_star2.HasPixels())
        m_star2.Load(programFolder + "\\star2.yqe", FileTypePng);
}

RECT CFavouritesBar::Client() const
{
    RECT c = {};
    // Before the owner has a window the rectangle stays all zeros, and Add then starts the fly-in
    // with zero height.
    if (m_owner.m_hWnd)
        ::GetClientRect(m_owner.m_hWnd, &c);
    return c;
}

CString CFavouritesBar::GetFilePath() const
{
    return FavouritesFilePath(m_favouritesFolder);
}

void CFavouritesBar::Save()
{
    const CString path = GetFilePath();
    // Returns without writing when there is no path, and returns silently after a successful write
    // or after any failure once the warning has been shown.
    if (path.IsEmpty() || WriteFavouritesFile(path, m_favourites) || m_saveFailureShown)
        return;
    // Told once per bar: every later change would fail the same way.
    m_saveFailureShown = TRUE;
    CString text;
    text.Format("The favourites file:\n\n%s\n\ncan not be written.", static_cast<LPCSTR>(path));
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

void CFavouritesBar::Add(const CString& path, POINT screenPoint)
{
    // Only what the file gives back is kept: no empty folder (the drive
    // list), no path longer than MAX_PATH, no more than the file holds.
    if (!IsKeptFavourite(std::string(static_cast<LPCSTR>(path), size_t(path.GetLength()))))
        return;
    // A path already in the list is not added again. Its tab's star blinks for 10 ticks of 100 ms
    // instead; while a blink is running, only its tab changes and the count does not restart.
    for (int i = 0; i < m_favourites.GetSize(); ++i) {
        if (m_favourites[i] == path) {
            m_blinkIndex = i;
            if (m_blinkCountdown == 0) {
                m_blinkCountdown = 10;
                if (m_owner.m_hWnd)
                    m_owner.SetTimer(1, 100);
            }
            return;
        }
    }
    if (size_t(m_favourites.GetSize()) >= kMaxFavourites)
        return;
    m_favourites.Add(path);
    // Clearing the widths makes TabWidths measure again, which also builds the new tab's fitted
    // name.
    m_tabWidths.clear();
    // The fly-in starts from the drop point in owner client coordinates, and its counter starts at
    // the client height, so the t in Paint begins at 1.
    POINT p = screenPoint;
    if (m_owner.m_hWnd)
        m_owner.ScreenToClient(&p);
    m_flyInX = p.x;
    m_flyInY = p.y;
    RECT c = Client();
    m_flyIn = c.bottom - c.top;
    Save();
    if (m_owner.m_hWnd)
        m_owner.Invalidate(FALSE);
}

BOOL CFavouritesBar::Contains(const CString& path) const
{
    for (int i = 0; i < m_favourites.GetSize(); ++i)
        if (m_favourites[i] == path)
            return TRUE;
    return FALSE;
}

const std::vector<int>& CFavouritesBar::TabWidths() const
{
    // The cache is current while its size matches the list; every change to the list clears it, so
    // a removal followed by an add still measures again.
    if (m_tabWidths.size() == size_t(m_favourites.GetSize()))
        return m_tabWidths;
    // Names are measured on a screen-compatible memory DC in the same font that Paint selects, so
    // the widths match what is drawn.
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    CFont font;
    CreateTabFont(font);
    CFont* previous = measure.SelectObject(&font);
    const UINT format = measure.GetDrawnGlyphFormat();
    m_ellipsis = CFittedName(measure, CFittedName::kEllipsis, format);
    m_tabWidths.clear();
    m_names.clear();
    for (int i = 0; i < m_favourites.GetSize(); ++i) {
        m_names.emplace_back(measure, ShortName(m_favourites[i]), format);
        const int text = m_names.back().GetWidth();
        // For example, a 40-pixel name needs 5 + 40 + 2 + 19 = 66 and is raised to 78; a 200-pixel
        // name needs 226 and is cut to 158.
        m_tabWidths.push_back(std::min(std::max(kTextLeft + text + kStarGap + kStarLeft, kMinTabWidth), kMaxTabWidth));
    }
    measure.SelectObject(previous);
    return m_tabWidths;
}

int CFavouritesBar::TabAt(CPoint point) const
{
    RECT c = Client();
    // The tabs' rows, their top one included (Paint fills it too).
    if (m_favourites.GetSize() == 0 || point.y < c.bottom - kTabHeight)
        return -1;
    // Each tab takes half the gap on either side of it.
    const std::vector<int>& widths = TabWidths();
    int left = 0;
    for (int i = 0; i < m_favourites.GetSize(); ++i) {
        // Tab i covers [left, right), with each step adding its width plus a whole gap. With
        // widths 78 and 100, tab 0 covers x 0 to 80 and tab 1 covers 80 to 182.
        const int right = left + widths[size_t(i)] + kTabGap;
        if (point.x >= left && point.x < right)
            return i;
        left = right;
    }
    return -1;
}

BOOL CFavouritesBar::IsOnCloseBox(CPoint point) const
{
    // m_closeArea is emptied at the start of each Paint and set only for the hovered tab, so this
    // answers for the last frame that was painted.
    return ::PtInRect(&m_closeArea, point) != FALSE;
}

BOOL CFavouritesBar::StartRemoval(int x, int y)
{
    const int tab = TabAt(CPoint(x, y));
    if (tab < 0)
        return FALSE;
    // Sixteen ticks of 200 ms: Paint lowers the tab one pixel per tick and Tick removes it at
    // zero. Timer 1 is shared with the blink, so setting it again replaces that interval.
    m_removalIndex = tab;
    m_removalCountdown = 16;
    if (m_owner.m_hWnd)
        m_owner.SetTimer(1, 200);
    return TRUE;
}

BOOL CFavouritesBar::Hover(CPoint point, BOOL pressed, BOOL& repaint)
{
    repaint = FALSE;
    // The previous close-box state is kept only to detect a change. With no tabs, or while a
    // button is pressed, both hover states end up cleared.
    const int closeHover = m_closeHover;
    m_closeHover = 0;
    if (m_favourites.GetSize() > 0 && !pressed) {
        m_closeHover = IsOnCloseBox(point);
        const int tab = TabAt(point);
        if (tab >= 0) {
            if (tab != m_hoveredTab || m_closeHover != closeHover)
                repaint = TRUE;
            m_hoveredTab = tab;
            return TRUE;
        }
        if (m_closeHover != closeHover)
            repaint = TRUE;
    }
    m_hoveredTab = -1;
    return FALSE;
}

void CFavouritesBar::Tick()
{
    if (m_flyIn > 0)
        m_flyIn = int(double(m_flyIn) * 0.8695652173913044);
    if (m_removalCountdown > 0) {
        --m_removalCountdown;
        if (m_removalCountdown <= 0 && m_removalIndex != -1) {
            // An index past the end of the list removes nothing but still ends the removal.
            if (m_removalIndex < m_favourites.GetSize()) {
                m_favourites.RemoveAt(m_removalIndex);
                m_tabWidths.clear();
                Save();
            }
            m_removalIndex = -1;
        }
    }
    if (m_blinkCountdown > 0)
        --m_blinkCountdown;
}

void CFavouritesBar::Paint(CDC* dc, const RECT& client)
{
    SetRectEmpty(&m_closeArea);
    // A blink that has finished forgets its tab here, when painting, rather than in Tick.
    if (m_blinkCountdown == 0)
        m_blinkIndex = -1;
    const int height = client.bottom - client.top;
    // With no tabs, or a client area one row high or less, nothing is drawn and the close box
    // stays empty.
    if (!IsShown() || height <= 1)
        return;
    RECT bar = {client.left, client.bottom - 17, client.right, client.bottom};
    FillRectGradient(dc, &bar, RGB(112, 117, 130), RGB(92, 97, 110), FALSE);
    FrameSolid(dc, bar, RGB(28, 25, 25));
    CFont font;
    CreateTabFont(font);
    CFont* previousFont = dc->SelectObject(&font);
    const std::vector<int>& widths = TabWidths();
    const int count = m_favourites.GetSize();
    int x = kTabGap / 2;
    for (int i = 0; i < count; x += widths[size_t(i)] + kTabGap, ++i) {
        RECT tab = {x, client.bottom - kTabHeight, x + widths[size_t(i)], client.bottom};
        if (m_removalCountdown > 0 && i == m_removalIndex)
            OffsetRect(&tab, 0, 16 - m_removalCountdown);
        // Only the last tab, which is the newest, flies in. t runs from 1 towards 0; the left edge
        // follows t squared, and the bottom and width follow t. At t = 0.5 the left edge is three
        // quarters of the way home and the width is halfway between 200 and the tab's own width.
        if (i == count - 1 && m_flyIn > 0 && height > 0) {
            const float t = float(m_flyIn) / float(height);
            tab.left = int((1 - t * t) * float(x) + t * t * float(m_flyInX));
            tab.bottom = int((1 - t) * float(client.bottom) + t * float(m_flyInY));
            const int width = int((1 - t) * float(widths[size_t(i)]) + t * kFlyInWidth);
            tab.top = tab.bottom - kTabHeight;
            tab.right = tab.left + width;
        }
        FillRectGradient(dc, &tab, RGB(169, 202, 243), RGB(68, 121, 183), FALSE);
        if (i == m_hoveredTab) {
            // The close box is the rightmost 16 pixels of the tab as it is actually drawn,
            // including while it slides or flies.
            m_closeArea = {tab.right - 16, tab.top, tab.right, tab.bottom};
            dc->SetTextColor(RGB(32, 32, 32));
        } else {
            dc->SetTextColor(RGB(64, 64, 64));
        }
        // The name ends before the star: whole, or cut with an ellipsis.
        RECT text = {tab.left + kTextLeft, tab.top, tab.right - kStarLeft - kStarGap, tab.bottom};
        m_names[size_t(i)].Draw(dc, text, false, m_ellipsis);
        // Without the first star no star is drawn at all, even if the second one loaded.
        if (m_star.HasPixels()) {
            CRasterImage* star = &m_star;
            // Hovering the close box shows the second star. Otherwise a blinking tab shows it on
            // odd counts, so 10 ticks give five flashes.
            if (i == m_hoveredTab && m_closeHover)
                star = &m_star2;
            else if (m_blinkCountdown > 0 && i == m_blinkIndex)
                star = (m_blinkCountdown % 2) ? &m_star2 : &m_star;
            if (star->HasPixels()) {
                POINT at = {tab.right - kStarLeft, tab.top};
                star->Draw(dc, at, nullptr);
            }
        }
        if (i == m_hoveredTab) {
            RECT frame = {tab.left, tab.top, tab.right, tab.bottom - 1};
            FrameSolid(dc, frame, RGB(80, 131, 190));
        }
    }
    dc->SelectObject(previousFont);
}
