// CXTPToolBar: a command bar of buttons, filled from a toolbar resource
// (RT_TOOLBAR); the icons come from the image manager by command id.
// Docked, it ends with the expand button, which shows the buttons that do
// not fit and the customize button.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/toolkit/command_bar.h"

class CXTPToolBar : public CXTPCommandBar {
public:
    CXTPToolBar();

    // Replaces the buttons by those of toolbar resource id (0 entries are
    // separators: the next button begins a group).
    BOOL LoadToolBar(UINT id);
    // Replaces the buttons by commands (0: separator); customize uses it.
    void SetButtons(const std::vector<UINT>& ids);
    // The buttons as command ids, 0 for each separator.
    std::vector<UINT> GetButtons() const;
    // The buttons of the resource.
    const std::vector<UINT>& GetDefaultButtons() const { return m_defaultButtons; }
    bool IsCustomized() const { return GetButtons() != m_defaultButtons; }

protected:
    bool WantsExpandButton() const override;
    void OnExpandPressed() override;

private:
    std::vector<UINT> m_defaultButtons;
};
