// CDocument: the data a program edits, shown by one or more views. The
// document template creates it; it is loaded from and saved to a file
// through Serialize; before it is closed or replaced the user is asked
// whether to save it when it is modified (SaveModified).
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/arrays.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/cstring.h"

class CArchive;
class CDocTemplate;
class CException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    // Sets the title and shows it in the frames' captions.
    virtual void SetTitle(LPCSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    // Stores the full path, makes its file name the title and, with
    // addToRecent, puts it in the application's recent-file list.
    virtual void SetPathName(LPCSTR path, BOOL addToRecent = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // Views, in the order they were added.
    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& position) const;
    // Calls OnUpdate of every view but sender.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    // Overridables.
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR path);
    virtual BOOL OnSaveDocument(LPCSTR path);
    // Closes the frames showing the document, then deletes it (auto-delete).
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar);
    // The save question (string AFX_IDP_ASK_TO_SAVE with the title for %1)
    // when the document is modified: Yes saves (FALSE when that fails), No
    // goes on, Cancel returns FALSE.
    virtual BOOL SaveModified();
    // Saves to path, or asks for a name when path is null (Save As).
    virtual BOOL DoSave(LPCSTR path, BOOL replace = TRUE);
    virtual BOOL DoFileSave();
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    // Tells the user why loading or saving failed; messageId is the text
    // for failures without a message of their own.
    virtual void ReportSaveLoadException(LPCSTR path, CException* e, BOOL saving, UINT messageId);
    // Routes a command to the document, then to its template.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    afx_msg void OnFileClose();

    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bAutoDelete = TRUE;

    DECLARE_DYNAMIC(CDocument)

protected:
    DECLARE_MESSAGE_MAP()

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_viewList;
};
