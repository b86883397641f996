// CSkinEdit: gives an edit field of a skinned dialog a flat one-pixel border
// and the field colours. The dialog base makes one for every child edit
// with the client-edge style.
#pragma once

#include <windows.h>

#include "platform/framework/controls.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/message_map.h"

class CSkinEdit : public CEdit {
public:
    CSkinEdit();

    // Read-only when editable is FALSE. A read-only edit asks for the
    // colours of a static control and so takes its dialog's panel look.
    void SetEditable(BOOL editable) { SendMessage(EM_SETREADONLY, !editable); }

protected:
    void PreSubclassWindow() override;
    afx_msg HBRUSH CtlColor(CDC* dc, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_fieldBrush;
    COLORREF m_fieldColour;
};
