// CXTPFrameWnd: a frame window with command bars. It owns the command bars
// it creates, routes the key-menu command (Alt, F10, Alt with a letter) to
// the menu bar, updates the bars' command states at idle and gives the
// bars' list commands to them.
//
//   int CMainFrame::OnCreate(LPCREATESTRUCT cs)
//   {
//       if (CXTPFrameWnd::OnCreate(cs) == -1 || !InitCommandBars())
//           return -1;
//       CXTPCommandBars* bars = GetCommandBars();
//       ...
//   }
#pragma once

#include <windows.h>

#include "platform/framework/frame.h"

class CXTPCommandBars;

class CXTPFrameWnd : public CFrameWnd {
public:
    CXTPFrameWnd() = default;
    ~CXTPFrameWnd() override;

    // Creates the command bars and attaches them to the frame; FALSE on
    // failure or when they exist already.
    BOOL InitCommandBars();
    CXTPCommandBars* GetCommandBars() const { return m_commandBars; }

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    // Alt with a letter opens the menu-bar title whose mnemonic the letter
    // is, in the keyboard's own layout (the system's key-menu command
    // carries only a byte of the code page).
    BOOL PreTranslateMessage(MSG* msg) override;

    DECLARE_DYNCREATE(CXTPFrameWnd)

protected:
    afx_msg void OnSysCommand(UINT id, LPARAM lp);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wp, LPARAM lp);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSettingChange(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CXTPCommandBars* m_commandBars = nullptr;
};
