// CDockingPaneLayout: an arrangement of a docking-pane manager's panes,
// taken from a manager (CDockingPaneManager::GetLayout), applied to one
// (SetLayout), and saved and loaded by name under the application
// profile's section "DockingPaneLayouts\<name>" in the stored form of
// docking_layout_store.h.
#pragma once

#include <windows.h>

#include "platform/toolkit/docking_layout.h"

class CDockingPaneLayout {
public:
    // Section of the profile that holds one sub-key per layout name.
    static const char* const ProfileSection;

    // Reads the layout stored under name. FALSE, leaving this layout as it
    // was, when there is none or what is stored is malformed in any way.
    BOOL Load(LPCSTR name);
    // Replaces what is stored under name. FALSE when the layout is empty or
    // invalid or the registry refuses.
    BOOL Save(LPCSTR name) const;

    const docking::DockingLayout& GetData() const { return m_data; }
    docking::DockingLayout& GetData() { return m_data; }
    BOOL IsEmpty() const { return m_data.panes.empty(); }

private:
    docking::DockingLayout m_data;
};
