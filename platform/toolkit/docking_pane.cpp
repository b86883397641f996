/*
 * Builds a pane with a single close caption button, keeps that button's disabled state in step
 * with the options, and sends attaching content through the manager when there is one, so the
 * manager can reparent and place the window.
 */
#include "platform/toolkit/docking_pane.h"

#include "platform/toolkit/docking_pane_manager.h"

CDockingPane::CDockingPane(CDockingPaneManager* manager, UINT id, LPCSTR title)
    : m_manager(manager), m_id(id), m_title(title)
{
    m_buttons.emplace_back(ID_DOCKINGPANE_CLOSE);
}

void CDockingPane::SetOptions(DWORD options)
{
    m_options = options;
    for (CDockingCaptionButton& button : m_buttons)
        if (button.GetID() == ID_DOCKINGPANE_CLOSE)
            button.SetStateBit(CDockingCaptionButton::StateDisabled,
                               (options & DockingPaneNoCloseable) != 0);
    if (m_manager)
        m_manager->RedrawPanes();
}

void CDockingPane::Attach(CWnd* wnd)
{
    if (m_manager)
        m_manager->AttachPaneWindow(this, wnd ? wnd->GetSafeHwnd() : nullptr);
    else
        m_child = wnd ? wnd->GetSafeHwnd() : nullptr;
}
