/*
 * Holds a document's title, path, modified flag and list of views, and carries out Save, Save As
 * and Close. Loading and saving run Serialize through a CArchive on a file; OnOpenDocument and
 * OnSaveDocument report their own failures and clear the modified flag only on success.
 * SaveModified asks the user and leads to DoFileSave and DoSave, which ask for a path with a file
 * dialog when there is no usable one. Views and document point at each other; AddView and
 * RemoveView keep both sides in step, and the destructor and OnCloseDocument undo the links.
 */
#include "platform/framework/document.h"

#include <algorithm>

#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/file.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/frame.h"
#include "platform/framework/framework_ids.h"
#include "platform/framework/framework_strings.h"
#include "platform/framework/replacing_file.h"
#include "platform/framework/message_box.h"
#include "platform/framework/view.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    // Views outliving their document must not call back into it.
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    // Leaving the template clears its pointer to this document, so it can no longer hand it out.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR title)
{
    m_strTitle = title;
    for (CView* view : m_viewList) {
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCSTR path, BOOL addToRecent)
{
    char full[MAX_PATH] = {};
    // The full path is stored when GetFullPathNameA succeeds, otherwise path as given. The title
    // is the text after the last backslash: "C:\docs\a.txt" gives "a.txt", and a path without one
    // stays whole because ReverseFind returns -1.
    m_strPathName = GetFullPathNameA(path, MAX_PATH, full, nullptr) ? full : path;
    SetTitle(m_strPathName.Mid(m_strPathName.ReverseFind('\\') + 1));
    if (addToRecent && AfxGetApp())
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* view)
{
    // Adding a view twice does nothing.
    if (std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
        return;
    m_viewList.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    m_viewList.erase(std::remove(m_viewList.begin(), m_viewList.end(), view), m_viewList.end());
    view->m_pDocument = nullptr;
}

POSITION CDocument::GetFirstViewPosition() const
{
    // Positions are index plus one, so that null can mark the end.
    return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(size_t(1));
}

CView* CDocument::GetNextView(POSITION& position) const
{
    size_t index = reinterpret_cast<size_t>(position) - 1;
    if (!position || index >= m_viewList.size()) {
        position = nullptr;
        return nullptr;
    }
    // With two views, position 1 returns view 0 and becomes 2; position 2 returns view 1 and
    // becomes null.
    position = index + 1 < m_viewList.size() ? reinterpret_cast<POSITION>(index + 2) : nullptr;
    return m_viewList[index];
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // Walks a copy, so an OnUpdate that adds or removes views does not disturb the loop.
    for (CView* view : std::vector<CView*>(m_viewList)) {
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    // Marked modified before reading, so a load that fails after this point leaves the flag set,
    // which OpenDocumentFile takes as a sign that loading had begun.
    SetModifiedFlag(TRUE);  // dirty while loading
    try {
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = this;
        // An empty file skips Serialize and opens as an empty document.
        if (file.GetLength() != 0)
            Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        // The contents read so far are dropped along with the file, leaving the document empty.
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(path, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR path)
{
    // The file replaces the one at path only once it is complete.
    CReplacingFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite, &error)) {
        ReportSaveLoadException(path, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        // On failure the file is abandoned, and the modified flag stays as it was, so the document
        // still counts as unsaved.
        file.Abort();
        ReportSaveLoadException(path, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying a frame destroys its views, which leave this list.
    BOOL autoDelete = m_bAutoDelete;
    // Auto-delete is held off while the views are destroyed and restored afterwards; this method
    // then deletes the document itself at the end, after DeleteContents.
    m_bAutoDelete = FALSE;
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame)
            frame->DestroyWindow();
        else
            view->DestroyWindow();
        // A view that went with its window has left the list already.
        if (!m_viewList.empty() && m_viewList.front() == view)
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    // The prompt names the file part of the path, or the title for a document never saved, and
    // falls back to the framework's untitled name.
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName.Mid(m_strPathName.ReverseFind('\\') + 1);
    if (name.IsEmpty())
        name = AfxFrameworkString(AfxString::Untitled);
    CString prompt;
    if (!prompt.LoadString(AFX_IDP_ASK_TO_SAVE))
        prompt = AfxFrameworkString(AfxString::AskToSave);
    prompt.Replace("%1", name);
    // Yes returns the save's own result, No lets the close go on, and Cancel or any other answer
    // stops it.
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDocument::DoFileSave()
{
    DWORD attributes = GetFileAttributesA(m_strPathName);
    // With no path, or a read-only file, the user is asked for a new path; a path whose file no
    // longer exists is saved to directly.
    if (m_strPathName.IsEmpty() ||
        (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)))
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(LPCSTR path, BOOL replace)
{
    CString target = path ? path : "";
    if (target.IsEmpty()) {
        CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        CString filter, ext;
        if (m_pDocTemplate) {
            m_pDocTemplate->GetDocString(filter, CDocTemplate::filterName);
            m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt);
        }
        // With filterName "Text Files (*.txt)" and filterExt ".txt", filterText is "Text Files
        // (*.txt)|*.txt||" and the default extension is "txt", without the dot.
        CString filterText = filter.IsEmpty() ? CString() : filter + "|*" + ext + "||";
        CFileDialog dialog(FALSE, ext.IsEmpty() ? nullptr : static_cast<LPCSTR>(ext.Mid(1)), name,
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           filterText.IsEmpty() ? nullptr : static_cast<LPCSTR>(filterText));
        if (dialog.DoModal() != IDOK)
            return FALSE;
        target = dialog.GetPathName();
    }
    if (!OnSaveDocument(target))
        return FALSE;
    // With replace FALSE the file is written as a copy; the path and title stay as they were.
    if (replace)
        SetPathName(target);
    return TRUE;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*)
{
    return SaveModified();
}

void CDocument::ReportSaveLoadException(LPCSTR, CException* e, BOOL, UINT messageId)
{
    // A user exception is taken as already reported, so no second message is shown.
    if (dynamic_cast<CUserException*>(e))
        return;  // the user has been told already
    if (e)
        e->ReportError(MB_ICONEXCLAMATION, messageId);
    else
        AfxMessageBox(messageId, MB_ICONEXCLAMATION);
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    // Commands this document does not handle go on to its template.
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(id, code, extra, handlerInfo);
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

void CDocument::OnFileClose()
{
    // The document closes only when the save question was answered and any save succeeded.
    if (SaveModified())
        OnCloseDocument();
}
