// CXTPPopupBar: a popup menu of the command bars. It is filled from a
// menu's items (sub-menus become popup controls, separators begin groups,
// command 59392 becomes the ticked list of the command bars, 57616 the
// framework's recent files) and tracked at a screen point for an owner
// window: TrackPopupMenu returns the chosen command, and unless TPM_NONOTIFY
// is given the owner gets it as a menu command (WM_COMMAND) as well.
//
//   CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(commandBars);
//   popup->LoadMenu(menu.GetSubMenu(0));
//   UINT id = popup->TrackPopupMenu(0, x, y, AfxGetMainWnd());
//   popup->InternalRelease();
//
// Commands the user has not chosen yet are hidden behind the expand strip
// while the option "always show full menus" is off.
#pragma once

#include <windows.h>

#include "platform/toolkit/command_bar.h"

class CMenu;

class CXTPPopupBar : public CXTPCommandBar {
public:
    // commandBars may be null: then 59392 lists nothing and every command
    // is shown.
    static CXTPPopupBar* CreatePopupBar(CXTPCommandBars* commandBars);
    // Deletes the bar (and its window).
    void InternalRelease();

    // The menu the bar is filled from when it opens (not owned; it must
    // live while the bar is tracked). FALSE for a null menu.
    BOOL LoadMenu(CMenu* menu);
    BOOL LoadMenu(HMENU menu);
    HMENU GetMenu() const { return m_menu; }

    // Shows the bar at (x, y) in screen coordinates (TPM_RIGHTALIGN and
    // TPM_BOTTOMALIGN move the corner) and tracks it until a command is
    // chosen (its id) or the menu is dismissed (0).
    UINT TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);

    // Fills the controls from the menu, after the owner has updated the
    // menu's command states (WM_INITMENUPOPUP, as for a menu of its own).
    void Populate(CWnd* owner);
    // A bar of toolbar buttons (a toolbar's expand popup) instead of menu
    // items; it ends with the customize button when customize is allowed.
    void SetToolbarLayout(bool on) { m_toolbarLayout = on; }
    bool IsToolbarLayout() const { return m_toolbarLayout; }
    // Shows the rarely used commands the expand strip hides.
    void Expand();
    bool HasExpandStrip() const { return !m_stripRect.IsRectEmpty(); }
    const CRect& GetStripRect() const { return m_stripRect; }
    bool IsStripSelected() const { return m_stripSelected; }
    void SetStripSelected(bool on);

    // Places the window at a screen point and shows it without activating.
    BOOL ShowAt(CWnd* owner, CPoint point, UINT flags);
    // The control (in screen coordinates) the bar opened from, so that the
    // edge touching it is drawn joined.
    void SetParentRect(const CRect& screenRect) { m_parentRect = screenRect; }
    // Which control opened it in the parent popup or menu bar.
    int m_parentIndex = -1;

    CSize CalcLayout(int length) override;
    CRect GetConnectorRect() const override;
    void DrawBar(CDC* dc) override;

protected:
    explicit CXTPPopupBar(CXTPCommandBars* commandBars);

    CSize MeasureControl(CDC* dc, CXTPControl* control, bool vertical) override;

private:
    void AddBarList();

    HMENU m_menu = nullptr;
    bool m_toolbarLayout = false;
    bool m_expanded = false;
    bool m_stripSelected = false;
    CRect m_stripRect;
    CRect m_parentRect;
};

// The toolkit's own commands.
const UINT XTP_ID_CUSTOMIZE = 35001;
// Items of the list of bars (59392): the first bar's id, then one each.
const UINT XTP_ID_TOOLBARLIST_FIRST = 35100;
const UINT XTP_ID_TOOLBARLIST_LAST = 35131;
