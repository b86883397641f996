/*
 * Turns a dialog into a skinned window whose whole area is the former client area, with the
 * caption, close box and frame painted in OnEraseBkgnd. PreSubclassWindow strips the caption and
 * frame styles. OnInitDialog subclasses suitable children into skinned buttons, edits and sliders
 * kept in m_controls, then, for top-level dialogs, moves children below the painted caption or
 * into the bottom bar. The Set/Get helpers reach only those skinned controls by id. OnDestroy
 * unsubclasses and deletes them, which leaves the destructor to delete only controls whose window
 * was never destroyed.
 */
#include "controls/SkinDialog.h"

#include "controls/ColourScheme.h"
#include "controls/MemoryDC.h"
#include "controls/SkinButton.h"
#include "controls/SkinEdit.h"
#include "controls/SkinSlider.h"

namespace {

// Children whose bottom edge lies lower than this above the client bottom
// belong to the bottom bar.
const int kBottomBarZone = 68;
// Half the bottom bar's height: bar children are centred this far above the
// client bottom.
const int kBottomBarCentre = 19;
// Repaints an embedded dialog shortly after it was resized.
const UINT_PTR kResizeRepaintTimer = 100;

}  // namespace

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSkinDialog::CSkinDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_panelBrush(ColourPanel)
{
    LOGFONTA font = {};
    SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0);
    font.lfWeight = FW_NORMAL;
    m_captionFont.CreateFontIndirect(&font);
}

CSkinDialog::~CSkinDialog()
{
    for (int i = 0; i < m_controls.GetSize(); ++i)
        delete static_cast<CWnd*>(m_controls[i]);
}

void CSkinDialog::PreSubclassWindow()
{
    // The former client area becomes the whole window, in the same place.
    CRect client;
    // The client rectangle is taken in screen coordinates before the styles change, so the window
    // can be moved onto it afterwards.
    GetClientRect(&client);
    ClientToScreen(&client);
    m_clientAtSubclass = client;
    // Child dialogs are marked embedded and never get a bottom bar.
    if (GetStyle() & WS_CHILD) {
        m_look.embedded = TRUE;
        m_look.bottomBar = FALSE;
    }
    ModifyStyleEx(WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, 0);
    ModifyStyle(WS_CAPTION | WS_SYSMENU, 0, SWP_FRAMECHANGED);
    // MoveWindow takes parent-client coordinates for a child window and screen coordinates for a
    // top-level one.
    if (HWND parent = m_look.embedded ? ::GetParent(m_hWnd) : nullptr)
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&client), 2);
    MoveWindow(&client, TRUE);
}

BOOL CSkinDialog::OnInitDialog()
{
    SkinChildren();
    CDialog::OnInitDialog();
    if (!m_look.embedded)
        LayOutChildren();
    return TRUE;
}

void CSkinDialog::SkinChildren()
{
    CRect client;
    GetClientRect(&client);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[65] = "";
        ::GetClassNameA(child, name, sizeof name);
        const DWORD style = DWORD(::GetWindowLongA(child, GWL_STYLE));
        const DWORD exStyle = DWORD(::GetWindowLongA(child, GWL_EXSTYLE));
        CWnd* control = nullptr;
        if (lstrcmpiA(name, "Button") == 0) {
            // Buttons matching these style masks, and flat buttons, stay unskinned.
            if ((style & 0xB) == 0xB || (style & 7) == 7 || (style & BS_FLAT))
                continue;
            auto* button = new CSkinButton;
            if (m_look.bottomBar && !m_look.embedded &&
                (CSkinButton::IsCheckBoxStyle(style) || CSkinButton::IsPushStyle(style))) {
                CRect r;
                ::GetWindowRect(child, &r);
                ScreenToClient(&r);
                // Only push buttons and check boxes join the bar. Example: client height 300 and
                // button bottom 240 gives 240 > 232, so the button is a bar button.
                button->m_bottomBar = r.bottom > client.Height() - kBottomBarZone;
            }
            control = button;
        } else if (lstrcmpiA(name, "Edit") == 0) {
            // Edits without a client edge are left to the system.
            if (!(exStyle & WS_EX_CLIENTEDGE))
                continue;
            control = new CSkinEdit;
        } else if (lstrcmpiA(name, TRACKBAR_CLASSA) == 0) {
            control = new CSkinSlider;
        } else {
            continue;
        }
        // From here the dialog owns the object until DeleteControls or the destructor deletes it.
        control->SubclassWindow(child);
        m_controls.Add(control);
    }
}

void CSkinDialog::LayOutChildren()
{
    CRect client;
    GetClientRect(&client);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(child, &r);
        ScreenToClient(&r);
        // Every child shifts down by the caption height, except bottom-bar children, which are
        // centred vertically. Example: client height 300 and a child 20 high gives top 300 − 10 −
        // 19 = 271, so the child is centred at 281.
        int top = r.top + kDialogCaptionHeight;
        if (m_look.bottomBar && r.bottom > client.Height() - kBottomBarZone)
            top = client.Height() - r.Height() / 2 - kBottomBarCentre;
        ::MoveWindow(child, r.left, top, r.Width(), r.Height(), TRUE);
    }
}

CWnd* CSkinDialog::FindControl(int id)
{
    for (int i = 0; i < m_controls.GetSize(); ++i) {
        CWnd* control = static_cast<CWnd*>(m_controls[i]);
        if (control->GetDlgCtrlID() == id)
            return control;
    }
    return nullptr;
}

CWnd* CSkinDialog::GetControl(int id)
{
    CWnd* control = FindControl(id);
    // Falls back to the plain dialog item for children that were not skinned.
    return control ? control : GetDlgItem(id);
}

CSkinSlider* CSkinDialog::FindSlider(int id)
{
    // Only sliders: an id of another skinned control counts as no slider.
    return dynamic_cast<CSkinSlider*>(FindControl(id));
}

void CSkinDialog::SetSliderRange(int id, int minimum, int maximum, int pos, int mode)
{
    if (CSkinSlider* slider = FindSlider(id)) {
        slider->SetRange(minimum, maximum, mode);
        slider->SetPos(pos, FALSE);
        slider->Invalidate(TRUE);
    }
}

void CSkinDialog::SetSliderDragMode(int id, BOOL relative, BOOL unbounded, float factor)
{
    if (CSkinSlider* slider = FindSlider(id)) {
        slider->SetDragMode(relative, unbounded, factor);
        slider->Invalidate(TRUE);
    }
}

void CSkinDialog::SetSliderPos(int id, int pos)
{
    if (CSkinSlider* slider = FindSlider(id)) {
        slider->SetPos(pos, FALSE);
        slider->Invalidate(TRUE);
    }
}

void CSkinDialog::AddSliderTick(int id, int value, BOOL labelled)
{
    if (CSkinSlider* slider = FindSlider(id))
        slider->AddTick(value, labelled);
}

int CSkinDialog::GetSliderPos(int id)
{
    // Returns −1 when the id is not a skinned slider.
    CSkinSlider* slider = FindSlider(id);
    return slider ? slider->GetPos() : -1;
}

void CSkinDialog::SetControlText(int id, CString text)
{
    // Like the helpers after it, this does nothing for ids of unskinned children.
    if (CWnd* control = FindControl(id))
        control->SetWindowText(text);
}

void CSkinDialog::SetControlId(int id, int newId)
{
    if (CWnd* control = FindControl(id))
        control->SetDlgCtrlID(newId);
}

void CSkinDialog::EnableControl(int id, BOOL enable)
{
    if (CWnd* control = FindControl(id)) {
        control->EnableWindow(enable);
        control->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CSkinDialog::ShowControl(int id, int showCmd)
{
    if (CWnd* control = FindControl(id))
        control->ShowWindow(showCmd);
}

void CSkinDialog::SetCaptionHighlight(BOOL on)
{
    m_look.highlighted = on;
    CRect client;
    GetClientRect(&client);
    // Only the top 29 pixels, the caption strip, are redrawn.
    client.bottom = 29;
    RedrawWindow(&client, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CSkinDialog::EnableCloseBox(BOOL enable)
{
    // Any nonzero value becomes TRUE, so the comparison with the stored flag skips redundant
    // redraws.
    const BOOL on = enable ? TRUE : FALSE;
    if (m_look.closeEnabled == on)
        return;
    m_look.closeEnabled = on;
    // Before the window exists, only the flag is stored.
    if (GetSafeHwnd())
        RedrawWindow(&m_closeBox, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CSkinDialog::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // The size is kept for OnSize, and the close-box rectangle is recomputed on every erase.
    m_lastWidth = client.Width();
    m_lastHeight = client.Height();
    m_closeBox = DialogCloseBox(client.Width());
    CString title;
    GetWindowText(title);
    CMemoryDC mem(dc, &client);
    PaintDialogFrame(&mem, client.Width(), client.Height(), m_look, title, &m_captionFont);
    return FALSE;
}

void CSkinDialog::OnPaint()
{
    // The frame is painted with the background; only validate.
    CPaintDC dc(this);
}

HBRUSH CSkinDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind)
{
    // Static texts draw transparently over the panel brush.
    if (kind == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        return HBRUSH(m_panelBrush.GetSafeHandle());
    }
    return CDialog::OnCtlColor(dc, wnd, kind);
}

void CSkinDialog::OnMouseMove(UINT, CPoint point)
{
    if (!m_look.embedded) {
        if (m_closeBox.PtInRect(point)) {
            m_look.closeHover = TRUE;
            InvalidateRect(&m_closeBox, TRUE);
        } else if (m_look.closeHover) {
            InvalidateRect(&m_closeBox, TRUE);
            m_look.closeHover = FALSE;
        }
    }
    Default();
}

void CSkinDialog::OnLButtonDown(UINT, CPoint point)
{
    Default();
    if (m_look.embedded)
        return;
    // When m_destroyOnClose is set, the close box also destroys the window after cancelling.
    if (m_look.closeEnabled && m_closeBox.PtInRect(point)) {
        // The base's cancel, not a derived dialog's override.
        CDialog::OnCancel();
        if (m_destroyOnClose)
            DestroyWindow();
        return;
    }
    if (point.y < kDialogCaptionHeight) {
        // Let the system drag the window as by its caption. The position of
        // a non-client message is in screen coordinates.
        ClientToScreen(&point);
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    }
}

void CSkinDialog::OnSize(UINT, int cx, int cy)
{
    // Example: last width 400 and new width 450 invalidate x from 370 to 451 at full height,
    // together with the bottom strip.
    if (cx > m_lastWidth || cy > m_lastHeight) {
        // Repaint the strips that held the old right and bottom frame edges.
        CRect right(m_lastWidth - 30, 0, cx + 1, cy);
        CRect bottom(0, m_lastHeight - 40, cx, cy + 1);
        right.NormalizeRect();
        bottom.NormalizeRect();
        CRect both = right | bottom;
        InvalidateRect(&both, TRUE);
    } else if (m_look.bottomBar) {
        // When the dialog shrinks, only the bottom 25 pixels of the bar are repainted.
        CRect bar(0, cy - 25, cx + 1, cy);
        InvalidateRect(&bar, TRUE);
    }
    Default();
    if (m_look.embedded)
        SetTimer(kResizeRepaintTimer, 100);
}

void CSkinDialog::OnTimer(UINT id)
{
    // Every timer is treated as the one-shot resize repaint.
    KillTimer(id);
    Invalidate(TRUE);
    Default();
}

void CSkinDialog::OnDestroy()
{
    // The controls are unsubclassed while their windows still exist. The array is emptied, so the
    // destructor deletes nothing twice.
    DeleteControls();
    CDialog::OnDestroy();
}

void CSkinDialog::DeleteControls()
{
    for (int i = 0; i < m_controls.GetSize(); ++i) {
        CWnd* control = static_cast<CWnd*>(m_controls[i]);
        control->UnsubclassWindow();
        delete control;
    }
    m_controls.RemoveAll();
}
