// CSkinPanelDialog: the skinned dialog of a docking pane. It is created
// modelessly from its stored template (a child template, so it gets the
// embedded look), holds the document the pane works on, and swallows Enter
// and Escape so that a pane neither closes nor presses a default button.
#pragma once

#include <windows.h>

#include "controls/SkinDialog.h"

class CVeltraneDoc;

class CSkinPanelDialog : public CSkinDialog {
public:
    CSkinPanelDialog(UINT templateId, CWnd* parent);

    // The document the pane works on; null when none is open.
    void SetDocument(CVeltraneDoc* document) { m_document = document; }
    CVeltraneDoc* GetDocument() const { return m_document; }
    // Creates the pane's window from the stored template.
    BOOL Create(CWnd* parent);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // A key-down of Enter or Escape, which the pane (and the batch dialog)
    // swallow; not one for a combo box whose list is open (or its edit),
    // which closes the list with it.
    static BOOL IsEnterOrEscape(const MSG* msg);

protected:
    CVeltraneDoc* m_document = nullptr;
    UINT m_templateId;
};
