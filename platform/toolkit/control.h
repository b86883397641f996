// CXTPControl: one control of a command bar: a command button, or a popup
// control that opens a sub-menu (the menu bar's titles, a popup menu's
// sub-menus). A control that begins a group has a separator before it.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"
#include "platform/framework/geometry.h"

enum XTPControlType {
    xtpControlButton,
    xtpControlPopup,
};

class CXTPControl {
public:
    CXTPControl(XTPControlType type, UINT id, LPCSTR caption);

    XTPControlType GetType() const { return m_type; }
    UINT GetID() const { return m_id; }
    // The caption as given ("&Файл"), without the shortcut text.
    const CString& GetCaption() const { return m_caption; }
    void SetCaption(LPCSTR caption);
    // The text after a tab in a menu item ("Ctrl+S").
    const CString& GetShortcutText() const { return m_shortcut; }
    // The mnemonic letter (after '&'), upper-cased; 0 when none.
    UINT GetMnemonic() const;

    bool GetBeginGroup() const { return m_beginGroup; }
    void SetBeginGroup(bool on) { m_beginGroup = on; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool GetChecked() const { return m_checked; }
    void SetChecked(bool on) { m_checked = on; }
    // Shown at all (customize may hide a control of a bar).
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool on) { m_visible = on; }
    // Did not fit on its bar: shown from the expand button instead.
    bool IsWrappedOut() const { return m_wrappedOut; }
    void SetWrappedOut(bool on) { m_wrappedOut = on; }
    // A rarely used command, hidden in a popup until it is expanded.
    bool IsRarelyUsed() const { return m_rarelyUsed; }
    void SetRarelyUsed(bool on) { m_rarelyUsed = on; }
    unsigned GetFlags() const { return m_flags; }
    void SetFlags(unsigned flags) { m_flags = flags; }

    // The sub-menu of a popup control (owned by the bar's menu, not here).
    HMENU GetSubMenu() const { return m_subMenu; }
    void SetSubMenu(HMENU menu) { m_subMenu = menu; }

    // Place on its bar, in the bar's client coordinates.
    const CRect& GetRect() const { return m_rect; }
    void SetRect(const CRect& r) { m_rect = r; }

private:
    XTPControlType m_type;
    UINT m_id;
    CString m_caption, m_shortcut;
    bool m_beginGroup = false;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_visible = true;
    bool m_wrappedOut = false;
    bool m_rarelyUsed = false;
    unsigned m_flags = 0;
    HMENU m_subMenu = nullptr;
    CRect m_rect;
};
