#include "platform/framework/status_bar.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/dc.h"
#include "platform/framework/frame.h"

namespace {

// Room around a pane's text, and the gripper's square.
const int kPaneMargin = 4;
// Space before the first pane and after each pane.
const int kPaneGap = 2;
// Width reserved at the right for the gripper; it also sets the bar's minimum height.
const int kGripperSize = 18;

// A pane's state while its indicator is updated.
class CStatusCmdUI : public CCmdUI {
public:
    // Disabling sets SBPS_DISABLED, which DrawPane reads to skip the text. The style, and the
    // repaint SetPaneStyle causes, change only when the bit actually flips.
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        UINT style = m_bar->GetPaneStyle(int(m_nIndex));
        UINT wanted = on ? style & ~SBPS_DISABLED : style | SBPS_DISABLED;
        if (wanted != style)
            m_bar->SetPaneStyle(int(m_nIndex), wanted);
    }
    // A checked indicator is drawn raised (SBPS_POPOUT), an unchecked one sunk; the style is
    // written only when it changes.
    void SetCheck(int check) override
    {
        UINT style = m_bar->GetPaneStyle(int(m_nIndex));
        UINT wanted = check ? style | SBPS_POPOUT : style & ~SBPS_POPOUT;
        if (wanted != style)
            m_bar->SetPaneStyle(int(m_nIndex), wanted);
    }
    // SetPaneText ignores equal text, so repeated idle updates do not repaint.
    void SetText(LPCSTR text) override { m_bar->SetPaneText(int(m_nIndex), text); }

    // Set by OnUpdateCmdUI before any update runs.
    CStatusBar* m_bar = nullptr;
};

}  // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CStatusBar::~CStatusBar()
{
    // Frame finds the frame only while the window exists, so this covers a bar whose window is
    // still alive; OnDestroy covers a bar destroyed first.
    if (CFrameWnd* frame = Frame())
        frame->RemoveLayoutPart(this);
    DestroyWindow();
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // A stock font, shared and never deleted by the bar.
    m_font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
    // The bar options are stripped so they never reach the window as style bits.
    DWORD windowStyle = (style & ~(CBRS_BOTTOM | CBRS_BORDER_TOP)) | WS_CHILD | WS_CLIPSIBLINGS;
    LPCSTR cls = AfxRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW));
    if (!CreateEx(0, cls, "", windowStyle, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    // Only a CFrameWnd parent takes the bar into its layout, and RecalcLayout gives the bar its
    // room at once.
    if (CFrameWnd* frame = Frame()) {
        frame->AddLayoutPart(this);
        frame->RecalcLayout();
    }
    return TRUE;
}

CFrameWnd* CStatusBar::Frame() const
{
    // Null when there is no window, or the parent has no permanent object or is not a CFrameWnd.
    return m_hWnd ? dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)))
                  : nullptr;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    // A null list with count 0 is accepted and leaves a bar with no panes.
    if (!ids && count > 0)
        return FALSE;
    m_panes.clear();
    // Widths are measured with the bar's own font selected, and the old font is restored
    // afterwards.
    CClientDC dc(this);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_font);
    for (int i = 0; i < count; ++i) {
        // An id of 0 keeps empty text and a width of 0 until SetPaneInfo or SetPaneText change it.
        Pane pane = {ids[i], SBPS_NORMAL, 0, CString()};
        // LoadString is tried only for indicator ids; when it fails, the three built-in indicators
        // fall back to short names.
        if (ids[i] != 0 && !pane.text.LoadString(ids[i])) {
            // The framework's own indicators keep their usual names when the
            // program has no string for them.
            if (ids[i] == ID_INDICATOR_CAPS)
                pane.text = "CAP";
            else if (ids[i] == ID_INDICATOR_NUM)
                pane.text = "NUM";
            else if (ids[i] == ID_INDICATOR_SCRL)
                pane.text = "SCRL";
        }
        // Stores the bare text width; CalcPaneRects adds the margins on both sides.
        if (!pane.text.IsEmpty())
            pane.width = dc.GetTextExtent(pane.text).cx;
        m_panes.push_back(pane);
    }
    ::SelectObject(dc.GetSafeHdc(), old);
    Invalidate();
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id)
            return int(i);
    return -1;
}

UINT CStatusBar::GetItemID(int index) const
{
    // An out-of-range index gives 0, the same id a plain text pane has.
    return index >= 0 && index < GetCount() ? m_panes[size_t(index)].id : 0;
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    // The outputs are cleared first, so an out-of-range index reads as an empty pane.
    id = style = 0;
    width = 0;
    if (index < 0 || index >= GetCount())
        return;
    const Pane& p = m_panes[size_t(index)];
    id = p.id;
    style = p.style;
    width = p.width;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& p = m_panes[size_t(index)];
    p.id = id;
    p.style = style;
    p.width = width;
    // The whole bar is invalidated, because a new width moves every pane after this one.
    Invalidate();
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[size_t(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (index < 0 || index >= GetCount())
        return;
    // Only this pane's current rectangle is repainted.
    m_panes[size_t(index)].style = style;
    CRect r;
    GetItemRect(index, &r);
    InvalidateRect(&r);
}

CString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[size_t(index)].text : CString();
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    // Null text counts as empty. Equal text returns TRUE without marking anything for repaint.
    CString value = text ? text : "";
    if (m_panes[size_t(index)].text == value)
        return TRUE;
    m_panes[size_t(index)].text = value;
    // With update FALSE the text is only stored and shows at the next paint.
    if (update && m_hWnd) {
        CRect r;
        GetItemRect(index, &r);
        InvalidateRect(&r);
    }
    return TRUE;
}

int CStatusBar::GetBarHeight() const
{
    // Measured on the screen DC with the bar's font, or the stock GUI font before Create has run.
    TEXTMETRICA tm = {};
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, m_font ? m_font : GetStockObject(DEFAULT_GUI_FONT));
    ::GetTextMetricsA(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    // Example: a tmHeight of 13 gives max(20, 21) = 21; a tmHeight of 11 gives max(20, 19) = 20.
    return std::max<int>(kGripperSize + 2, tm.tmHeight + 2 * kPaneMargin);
}

BOOL CStatusBar::HasGripper() const
{
    // The gripper shows only while the top-level window has a sizing border and is not maximised.
    HWND top = m_hWnd ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr;
    return top && (::GetWindowLongA(top, GWL_STYLE) & WS_THICKFRAME) && !::IsZoomed(top);
}

void CStatusBar::CalcPaneRects(std::vector<CRect>& rects) const
{
    CRect client;
    GetClientRect(&client);
    // Panes are laid out left of the gripper square.
    int right = client.right - (HasGripper() ? kGripperSize : 0);
    int fixed = 0, stretching = 0;
    for (const Pane& p : m_panes) {
        // Each pane needs its text width, a margin on both sides, and the gap after it.
        fixed += p.width + 2 * kPaneMargin + kPaneGap;
        stretching += (p.style & SBPS_STRETCH) != 0;
    }
    // Spare is the width left after the leading gap and all panes, clamped so it is never
    // negative.
    int spare = std::max(0, int(right - client.left - kPaneGap - fixed));
    int x = client.left + kPaneGap;
    rects.clear();
    for (const Pane& p : m_panes) {
        int width = p.width + 2 * kPaneMargin;
        // Spare is shared among the stretching panes, and the last one takes the remainder.
        // Example: spare 100 over 3 panes gives 33, then 67/2 = 33, then 34.
        if ((p.style & SBPS_STRETCH) && stretching) {
            width += spare / stretching;
            spare -= spare / stretching;
            --stretching;
        }
        // Each pane runs from 2 pixels below the top to 1 pixel above the bottom of the client
        // area.
        rects.emplace_back(x, client.top + 2, x + width, client.bottom - 1);
        x += width + kPaneGap;
    }
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const
{
    // Recomputed from the current client size on every call, so it stays correct after resizing.
    std::vector<CRect> rects;
    CalcPaneRects(rects);
    *rect = index >= 0 && index < int(rects.size()) ? rects[size_t(index)] : CRect(0, 0, 0, 0);
}

void CStatusBar::LayoutInFrame(CRect& remaining)
{
    // A hidden bar takes no room, and the remaining rectangle stays whole.
    if (!m_hWnd || !IsWindowVisible())
        return;
    // Takes at most the remaining height from its bottom edge and shrinks remaining for the parts
    // laid out after it.
    int height = std::min(GetBarHeight(), int(remaining.Height()));
    MoveWindow(remaining.left, remaining.bottom - height, remaining.Width(), height);
    remaining.bottom -= height;
}

void CStatusBar::OnUpdateCmdUI(CCmdTarget* target)
{
    CStatusCmdUI state;
    state.m_bar = this;
    state.m_nIndexMax = UINT(m_panes.size());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // Plain text panes (id 0) are skipped; each indicator is passed through DoUpdate along
        // target's command route.
        if (state.m_nID != 0)
            state.DoUpdate(target, FALSE);
    }
}

LRESULT CStatusBar::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // A hidden bar is not updated. The route starts at the parent's permanent object, which is
    // skipped when there is none.
    if (IsWindowVisible()) {
        CWnd* target = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
        if (target)
            OnUpdateCmdUI(target);
    }
    return 0;
}

BOOL CStatusBar::OverGripper(CPoint clientPoint) const
{
    CRect client;
    GetClientRect(&client);
    return HasGripper() && clientPoint.x >= client.right - kGripperSize;
}

BOOL CStatusBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    CPoint p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    // The sizing cursor is shown only in the client area over the gripper strip.
    if (hitTest == HTCLIENT && OverGripper(p)) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_SIZENWSE));
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CStatusBar::OnLButtonDown(UINT flags, CPoint point)
{
    // The gripper sizes the frame from its bottom-right corner.
    if (OverGripper(point)) {
        // Sending SC_SIZE with WMSZ_BOTTOMRIGHT to the top-level window makes the system size it
        // from that corner, as a border drag would.
        HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
        ::SendMessageA(top, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, 0);
        return;
    }
    CWnd::OnLButtonDown(flags, point);
}

void CStatusBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The whole bar is repainted because stretching panes depend on the bar's width.
    Invalidate();
}

void CStatusBar::OnDestroy()
{
    // Leaves the frame's layout while Frame can still reach the frame through the parent.
    if (CFrameWnd* frame = Frame())
        frame->RemoveLayoutPart(this);
    CWnd::OnDestroy();
}

BOOL CStatusBar::OnEraseBkgnd(CDC*)
{
    // Erasing is skipped because OnPaint covers the whole client area with its off-screen copy.
    return TRUE;
}

void CStatusBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Painted off-screen so panes do not flicker over the background.
    CDC memory;
    memory.CreateCompatibleDC(&paint);
    // At least 1 by 1, so a bar with a zero size still gets a valid bitmap.
    HBITMAP bitmap = ::CreateCompatibleBitmap(paint.GetSafeHdc(), std::max<int>(1, client.Width()),
                                              std::max<int>(1, client.Height()));
    HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap);
    Paint(&memory);
    // Paint has drawn everything into memory, and one copy puts it on screen.
    paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    ::SelectObject(memory.GetSafeHdc(), old);
    ::DeleteObject(bitmap);
}

void CStatusBar::Paint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // The bar's font is selected for the pane text and restored at the end.
    HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), m_font);
    DrawBackground(dc, client);
    std::vector<CRect> rects;
    CalcPaneRects(rects);
    for (size_t i = 0; i < m_panes.size(); ++i)
        DrawPane(dc, rects[i], m_panes[i].style, m_panes[i].text);
    if (HasGripper())
        DrawGripper(dc, client);
    ::SelectObject(dc->GetSafeHdc(), oldFont);
}

void CStatusBar::DrawBackground(CDC* dc, const CRect& client)
{
    dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
}

void CStatusBar::DrawPane(CDC* dc, const CRect& rect, UINT style, LPCSTR text)
{
    // A sunk frame has shadow at the top-left and light at the bottom-right; SBPS_POPOUT swaps the
    // two.
    if (!(style & SBPS_NOBORDERS)) {
        COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        if (style & SBPS_POPOUT)
            dc->Draw3dRect(&rect, light, shadow);
        else
            dc->Draw3dRect(&rect, shadow, light);
    }
    // A disabled pane keeps its frame but shows no text.
    if (style & SBPS_DISABLED)
        return;
    CRect inner = rect;
    // The text is inset by the same margin CalcPaneRects added, and text that is too wide ends in
    // an ellipsis.
    inner.DeflateRect(kPaneMargin, 1);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    dc->DrawText(text, -1, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CStatusBar::DrawGripper(CDC* dc, const CRect& client)
{
    // Three diagonal lines of light and shadow in the corner.
    for (int n = 4; n <= 12; n += 4) {
        HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), shadow);
        dc->MoveTo(client.right - n, client.bottom - 1);
        dc->LineTo(client.right, client.bottom - 1 - n);
        ::SelectObject(dc->GetSafeHdc(), old);
        ::DeleteObject(shadow);
    }
}
