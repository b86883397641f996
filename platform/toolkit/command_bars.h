// CXTPCommandBars: the command bars of a frame. It makes the menu bar and
// the toolbars, docks them on the frame's edges (one CDockBar per edge) or
// floats them, takes their room in the frame's layout, updates their
// command states at idle, runs their commands and stores their options and
// state in the profile.
//
// A frame uses it like this (CXTPFrameWnd does the frame's part):
//
//   CXTPCommandBars* bars = CXTPCommandBars::CreateCommandBars();
//   bars->AttachFrame(this);
//   bars->EnableDocking(xtpFlagAlignAny);
//   bars->SetMenu("Menu Bar", IDR_MAINFRAME);
//   CXTPToolBar* tools = bars->Add("Standard", xtpBarTop);
//   tools->LoadToolBar(IDR_MAINFRAME);
//   bars->LoadOptions("CommandBars");
//   bars->LoadBarState("CommandBars");
//
// Commands of the bars go to the frame as WM_COMMAND (posted, like a menu
// command). The toolkit's own commands are run here: the items of the
// list of bars (59392 in a menu) show and hide bars.
#pragma once

#include <windows.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/framework/cstring.h"
#include "platform/framework/frame_layout.h"
#include "platform/toolkit/bar_state.h"
#include "platform/toolkit/bar_types.h"

class CFrameWnd;
class CMenu;
class CWnd;
class CDockBar;
class CXTPCommandBar;
class CXTPMenuBar;
class CXTPPopupBar;
class CXTPToolBar;

// The options the customize sheet changes and the profile keeps.
typedef barstate::Options CXTPCommandBarsOptions;

class CXTPCommandBars : public CFrameLayoutPart {
public:
    static CXTPCommandBars* CreateCommandBars();
    ~CXTPCommandBars() override;
    CXTPCommandBars(const CXTPCommandBars&) = delete;
    CXTPCommandBars& operator=(const CXTPCommandBars&) = delete;

    // Makes the dock bars on the frame and joins the frame's layout.
    BOOL AttachFrame(CFrameWnd* frame);
    CFrameWnd* GetSite() const { return m_frame; }
    // The edges bars may dock on (xtpFlagAlign...).
    void EnableDocking(unsigned flags = xtpFlagAlignAny) { m_dockFlags = flags; }

    // The menu bar from menu resource menuId, docked at the top; null on
    // failure.
    CXTPMenuBar* SetMenu(LPCSTR title, UINT menuId);
    // A new (empty) toolbar docked at position; null on failure.
    CXTPToolBar* Add(LPCSTR title, XTPBarPosition position = xtpBarTop);
    int GetCount() const { return int(m_bars.size()); }
    CXTPCommandBar* GetAt(int index) const;
    CXTPMenuBar* GetMenuBar() const { return m_menuBar; }
    CXTPToolBar* GetToolBar(UINT id) const;

    // Shows or hides a bar and lays the frame out again.
    void ShowBar(CXTPCommandBar* bar, bool show);
    // Docks bar on an edge (xtpBarTop to xtpBarRight) in a row at an offset.
    void DockBar(CXTPCommandBar* bar, XTPBarPosition position, int row, int offset);
    // Floats bar with its top-left corner at a screen point.
    void FloatBar(CXTPCommandBar* bar, CPoint screen);
    // Drags bar from a point of it (client coordinates) until the button is
    // released: over an edge it docks there, elsewhere it floats.
    void DragBar(CXTPCommandBar* bar, CPoint start);
    void RecalcFrameLayout();
    void LayoutInFrame(CRect& remaining) override;

    // Commands.
    bool IsToolkitCommand(UINT id) const;
    // Runs command id: a toolkit command here, any other posted to target
    // (the frame by default) as a menu command.
    void ExecuteCommand(UINT id, CWnd* target = nullptr);
    // Command states of every bar through the frame's route (at idle).
    void UpdateCommandBars();
    // Commands the user has chosen, and those on toolbars, show in menus
    // while full menus are off.
    bool IsCommandUsed(UINT id) const;
    void MarkCommandUsed(UINT id);
    // The shortcut text and caption of a command in the menu bar's menu.
    CString FindShortcutText(UINT id) const;
    CString FindCommandCaption(UINT id) const;
    // Every command of the menu bar's menu and the toolbars.
    std::set<UINT> GetAllCommands() const;

    // The key-menu command of the frame (SC_KEYMENU): key 0 for Alt and
    // F10, else the letter pressed with Alt.
    BOOL OnKeyMenu(UINT key);

    // Tracks popup at a screen point for owner (TPM_NONOTIFY: the command
    // is only returned). The chosen command, or 0.
    static UINT TrackPopupMenu(CXTPPopupBar* popup, UINT flags, int x, int y, CWnd* owner);
    // The same for a menu, through a popup bar of these command bars.
    UINT TrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner);

    // Options and state under a profile section.
    CXTPCommandBarsOptions& GetOptions() { return m_options; }
    const CXTPCommandBarsOptions& GetOptions() const { return m_options; }
    // The options changed: tooltips and layouts follow.
    void OnOptionsChanged();
    void LoadOptions(LPCSTR section);
    void SaveOptions(LPCSTR section);
    // A stored state that does not read keeps the bars as they are.
    void LoadBarState(LPCSTR section);
    void SaveBarState(LPCSTR section);
    // The catalogue the stored state is read against.
    barstate::Catalogue GetCatalogue() const;
    barstate::State GetState() const;
    // Applies a state read against GetCatalogue.
    void SetState(const barstate::State& state);

    bool IsCustomizeAllowed() const { return m_customizeAllowed; }
    void EnableCustomization(bool on) { m_customizeAllowed = on; }

private:
    CXTPCommandBars() = default;
    CDockBar* GetDockBar(XTPBarPosition position) const;
    void Register(CXTPCommandBar* bar, LPCSTR title, XTPBarPosition position);
    void Undock(CXTPCommandBar* bar);

    CFrameWnd* m_frame = nullptr;
    unsigned m_dockFlags = xtpFlagAlignAny;
    std::unique_ptr<CDockBar> m_dockBars[4];
    std::vector<std::unique_ptr<CXTPCommandBar>> m_bars;
    CXTPMenuBar* m_menuBar = nullptr;
    CXTPCommandBarsOptions m_options;
    std::set<UINT> m_used;
    bool m_customizeAllowed = true;
};
