/*
 * Builds a toolbar's buttons from a resource or an id list, reads them back as the same list, and
 * handles the expand button. The expand popup gets copies of the buttons that wrapped out of the
 * bar. After it is tracked and released, the chosen command runs through the command bars.
 */
#include "platform/toolkit/tool_bar.h"

#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/menu_tracker.h"
#include "platform/toolkit/popup_bar.h"
#include "platform/toolkit/toolbar_resource.h"

CXTPToolBar::CXTPToolBar() : CXTPCommandBar(xtpBarTypeNormal) {}

BOOL CXTPToolBar::LoadToolBar(UINT id)
{
    CSize size;
    std::vector<UINT> ids;
    if (!LoadToolBarResource(id, size, ids))
        return FALSE;
    m_barId = id;
    m_defaultButtons = ids;
    SetButtons(ids);
    return TRUE;
}

void CXTPToolBar::SetButtons(const std::vector<UINT>& ids)
{
    RemoveAllControls();
    // A 0 makes the next button begin a group only when a button already exists, so leading
    // separators vanish and repeated ones collapse: {0, 5, 0, 0, 7} gives 5, then 7 beginning a
    // group.
    bool group = false;
    for (UINT id : ids) {
        if (id == 0) {
            group = GetControlCount() > 0;
            continue;
        }
        CString caption;
        if (m_commandBars)
            caption = m_commandBars->FindCommandCaption(id);
        AddControl(xtpControlButton, id, caption, group);
        group = false;
    }
    RecalcFrame();
    UpdateTooltips();
}

std::vector<UINT> CXTPToolBar::GetButtons() const
{
    std::vector<UINT> ids;
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* c = GetControl(i);
        // The first control's group flag is never written out, which matches SetButtons.
        if (c->GetBeginGroup() && i > 0)
            ids.push_back(0);
        ids.push_back(c->GetID());
    }
    return ids;
}

bool CXTPToolBar::WantsExpandButton() const
{
    return m_position <= xtpBarRight;
}

void CXTPToolBar::OnExpandPressed()
{
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(m_commandBars);
    popup->SetToolbarLayout(true);
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* c = GetControl(i);
        // Only visible buttons that wrapped out are copied, and each copy keeps its enabled and
        // checked state.
        if (c->IsVisible() && c->IsWrappedOut()) {
            CXTPControl* copy = popup->AddControl(xtpControlButton, c->GetID(), c->GetCaption());
            copy->SetEnabled(c->GetEnabled());
            copy->SetChecked(c->GetChecked());
        }
    }
    if (m_commandBars && m_commandBars->IsCustomizeAllowed())
        popup->AddControl(xtpControlButton, XTP_ID_CUSTOMIZE, "");
    CRect r = m_expandRect;
    ClientToScreen(&r);
    popup->SetParentRect(r);
    SetExpandOpen(true);
    CMenuTracker tracker(m_commandBars, GetCommandTarget(), nullptr);
    // Vertical bars open the popup to the right of the expand button, and horizontal ones open it
    // below.
    CPoint at = IsVerticalPosition(m_position) ? CPoint(r.right, r.top) : CPoint(r.left, r.bottom);
    UINT id = tracker.TrackPopup(popup, at, 0);
    SetExpandOpen(false);
    // The popup is released before the command runs, and an id of 0 runs nothing.
    popup->InternalRelease();
    if (id && m_commandBars)
        m_commandBars->ExecuteCommand(id);
}
