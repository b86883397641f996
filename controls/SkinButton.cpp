#include "controls/SkinButton.h"

#include "controls/MemoryDC.h"

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
    ON_WM_GETDLGCODE()
    ON_WM_ACTIVATE()
    ON_WM_ENABLE()
    ON_WM_CANCELMODE()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CTLCOLOR_REFLECT()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CSkinButton::~CSkinButton()
{
    delete m_imageList;
}

BOOL CSkinButton::IsCheckBoxStyle(DWORD style)
{
    const DWORD type = style & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

BOOL CSkinButton::IsRadioStyle(DWORD style)
{
    const DWORD type = style & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

BOOL CSkinButton::IsPushStyle(DWORD style)
{
    const DWORD type = style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

void CSkinButton::PreSubclassWindow()
{
    const DWORD style = GetStyle();
    m_checkBox = IsCheckBoxStyle(style);
    m_radio = IsRadioStyle(style);
    m_default = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);
}

void CSkinButton::SetImages(UINT bitmapId, int cellWidth, COLORREF mask)
{
    delete m_imageList;
    m_imageList = new CImageList;
    if (!m_imageList->Create(bitmapId, cellWidth, 0, mask)) {
        delete m_imageList;
        m_imageList = nullptr;
        return;
    }
    m_imageList->SetBkColor(mask);
}

void CSkinButton::SetImageIndex(int index)
{
    m_imageIndex = index;
    if (::IsWindow(m_hWnd))
        Invalidate(FALSE);
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    m_pressed = (item->itemState & ODS_SELECTED) != 0;
    m_focused = (item->itemState & ODS_FOCUS) != 0;
    m_disabled = (item->itemState & ODS_DISABLED) != 0;

    CDC* target = CDC::FromHandle(item->hDC);
    CMemoryDC dc(target);
    HGDIOBJ font = HGDIOBJ(SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = font ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    CString caption;
    GetWindowText(caption);
    Paint(&dc, CRect(item->rcItem), caption, m_imageList ? m_imageList->GetSafeHandle() : nullptr);
    if (oldFont)
        ::SelectObject(dc.GetSafeHdc(), oldFont);
}

UINT CSkinButton::OnGetDlgCode()
{
    // The system's answer is that of an owner-drawn button; add what the
    // button really is, so that the dialog manager moves the default look
    // and the arrow keys as for a system button. Check boxes answer like
    // push buttons.
    UINT code = UINT(Default());
    if (m_radio)
        return code | DLGC_RADIOBUTTON;
    return code | (m_default ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void CSkinButton::OnActivate(UINT state, CWnd*, BOOL)
{
    Default();
    if (state == WA_INACTIVE)
        ClearHover();
}

void CSkinButton::OnEnable(BOOL enable)
{
    Default();
    if (enable)
        return;
    // A disabled button cannot keep the focus: it goes to the next tab stop.
    HWND parent = ::GetParent(m_hWnd);
    HWND next = parent ? ::GetNextDlgTabItem(parent, m_hWnd, FALSE) : nullptr;
    if (next && next != m_hWnd)
        ::SetFocus(next);
    else if (parent)
        ::SetFocus(parent);
    ClearHover();
}

void CSkinButton::OnCancelMode()
{
    Default();
    ClearHover();
}

void CSkinButton::OnKillFocus(CWnd*)
{
    Default();
    ClearHover();
}

void CSkinButton::OnMouseMove(UINT flags, CPoint point)
{
    Default();
    // A drag that began elsewhere does not light the button up.
    if ((flags & MK_LBUTTON) && !m_hover)
        return;
    ClientToScreen(&point);
    if (::WindowFromPoint(point) == m_hWnd) {
        if (!m_hover) {
            m_hover = TRUE;
            Invalidate(FALSE);
            TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
        }
    } else {
        ClearHover();
    }
}

BOOL CSkinButton::OnEraseBkgnd(CDC*)
{
    return FALSE;
}

LRESULT CSkinButton::OnSetStyle(WPARAM wp, LPARAM lp)
{
    // The dialog manager moves the default-button look between buttons with
    // BM_SETSTYLE; the button stays owner-drawn whatever it asks for.
    if ((wp & 0x1F) == BS_DEFPUSHBUTTON)
        m_default = TRUE;
    else if ((wp & 0x1F) == BS_PUSHBUTTON)
        m_default = FALSE;
    return DefWindowProc(BM_SETSTYLE, (wp & ~WPARAM(0x14)) | BS_OWNERDRAW, lp);
}

void CSkinButton::OnMouseLeave()
{
    Default();
    ClearHover();
}

LRESULT CSkinButton::OnSetCheck(WPARAM wp, LPARAM)
{
    if (m_checkBox || m_radio) {
        m_checked = wp == BST_CHECKED || wp == BST_INDETERMINATE;
        Invalidate(FALSE);
    }
    return 0;
}

LRESULT CSkinButton::OnGetCheck(WPARAM, LPARAM)
{
    return m_checked;
}

void CSkinButton::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_glyphCaption)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    DefWindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

void CSkinButton::OnLButtonDblClk(UINT flags, CPoint point)
{
    // An owner-drawn button answers the second press of a double-click with
    // BN_DOUBLECLICKED and no click; a skinned button is a push button,
    // check box or radio button, for which two clicks are two clicks.
    OnLButtonDown(flags, point);
}

HBRUSH CSkinButton::CtlColor(CDC*, UINT)
{
    return HBRUSH(::GetStockObject(NULL_BRUSH));
}

BOOL CSkinButton::IsRadioWindow(HWND h)
{
    // Skinned buttons are all owner-drawn: ask the object what it was.
    if (auto* skinned = dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(h)))
        return skinned->m_radio;
    char name[16] = "";
    ::GetClassNameA(h, name, sizeof name);
    return lstrcmpiA(name, "Button") == 0 && IsRadioStyle(DWORD(::GetWindowLongA(h, GWL_STYLE)));
}

void CSkinButton::UncheckGroup(BOOL backward)
{
    // The group walk wraps around; it ends back at this button, at another
    // kind of control, or right after the control that starts the group.
    HWND parent = ::GetParent(m_hWnd);
    HWND item = m_hWnd;
    for (;;) {
        HWND next = ::GetNextDlgGroupItem(parent, item, backward);
        if (!next || next == m_hWnd || !IsRadioWindow(next))
            return;
        ::SendMessageA(next, BM_SETCHECK, BST_UNCHECKED, 0);
        if (::GetWindowLongA(next, GWL_STYLE) & WS_GROUP)
            return;
        item = next;
    }
}

BOOL CSkinButton::OnClicked()
{
    if (m_radio) {
        SendMessage(BM_SETCHECK, BST_CHECKED);
        UncheckGroup(FALSE);
        if (!(GetStyle() & WS_GROUP))
            UncheckGroup(TRUE);
    }
    SetFocus();
    if (m_checkBox) {
        m_checked = !m_checked;
        Invalidate(FALSE);
    }
    ClearHover();
    // The parent still gets its BN_CLICKED.
    return FALSE;
}

void CSkinButton::ClearHover()
{
    if (!m_hover)
        return;
    m_hover = FALSE;
    Invalidate(FALSE);
}
