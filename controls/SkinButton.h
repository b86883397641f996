// CSkinButton: the owner-drawn replacement of push buttons, check boxes and
// radio buttons in skinned dialogs. It paints by state (SkinButtonFace),
// tracks the mouse for a hover look, keeps the check state itself (an
// owner-drawn button has none) and carries out the automatic check-box and
// radio-group behaviour before the parent gets its ordinary BN_CLICKED.
#pragma once

#include <windows.h>

#include "controls/ButtonFace.h"
#include "platform/framework/controls.h"
#include "platform/framework/image_list.h"
#include "platform/framework/message_map.h"

class CSkinButton : public CButton, public SkinButtonFace {
public:
    CSkinButton() = default;
    ~CSkinButton() override;

    // Cells cellWidth pixels wide cut from bitmap resource bitmapId, with
    // mask as the transparent and background colour.
    void SetImages(UINT bitmapId, int cellWidth, COLORREF mask);
    // The cell to draw; -1 draws none.
    void SetImageIndex(int index);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // Kinds of system button styles.
    static BOOL IsCheckBoxStyle(DWORD style);
    static BOOL IsRadioStyle(DWORD style);
    static BOOL IsPushStyle(DWORD style);

protected:
    void PreSubclassWindow() override;

    afx_msg UINT OnGetDlgCode();
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnCancelMode();
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnSetStyle(WPARAM wp, LPARAM lp);
    afx_msg void OnMouseLeave();
    afx_msg LRESULT OnSetCheck(WPARAM wp, LPARAM lp);
    afx_msg LRESULT OnGetCheck(WPARAM wp, LPARAM lp);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg HBRUSH CtlColor(CDC* dc, UINT kind);
    afx_msg BOOL OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    void ClearHover();
    // Unchecks the radio buttons of this button's group in one direction.
    void UncheckGroup(BOOL backward);
    static BOOL IsRadioWindow(HWND h);

    CImageList* m_imageList = nullptr;
};
