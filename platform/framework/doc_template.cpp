/*
 * Creates documents and frames from runtime classes and records which documents a template owns;
 * the single-document template holds at most one document and reuses it for each new or opened
 * file. CreateNewDocument registers a document through the virtual AddDocument, which the subclass
 * overrides to remember it. CreateNewFrame passes the document, view class and template to
 * LoadFrame in a create context. OpenDocumentFile then resets or loads the document and ends with
 * InitialUpdateFrame. Document positions are opaque tokens that only GetNextDoc reads back.
 */
#include "platform/framework/doc_template.h"

#include "platform/framework/app.h"
#include "platform/framework/document.h"
#include "platform/framework/frame.h"
#include "platform/framework/framework_ids.h"
#include "platform/framework/framework_strings.h"
#include "platform/framework/message_box.h"
#include "platform/framework/view.h"
#include "platform/framework/window_hooks.h"

CDocTemplate::CDocTemplate(UINT id, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(id), m_pDocClass(docClass), m_pFrameClass(frameClass),
      m_pViewClass(viewClass)
{
    // The whole '\n'-separated resource string is kept; GetDocString cuts out one part each time
    // it is asked.
    m_strDocStrings.LoadString(id);
}

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    text.Empty();
    // Skips index newlines to reach the part's start. For "A\nB\nC" and index 2, start moves to 2
    // and then to 4, and Mid(4) gives "C". A string with too few newlines returns FALSE, and so
    // does an empty part.
    int start = 0;
    for (int i = 0; i < index; ++i) {
        start = m_strDocStrings.Find('\n', start);
        if (start < 0)
            return FALSE;
        ++start;
    }
    int end = m_strDocStrings.Find('\n', start);
    text = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return !text.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    doc->m_pDocTemplate = nullptr;
}

// Stops at the first document whose save question is cancelled or whose save fails; later
// documents are not asked.
BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    POSITION pos = GetFirstDocPosition();
    // Closing a document can change the template's list, so the walk starts again from the first
    // position after each close instead of trusting pos.
    while (pos) {
        CDocument* doc = GetNextDoc(pos);
        doc->OnCloseDocument();
        pos = GetFirstDocPosition();  // the list changed
    }
}

BOOL CDocTemplate::MatchesExtension(LPCSTR path) const
{
    CString ext;
    if (!GetDocString(ext, filterExt))
        return FALSE;
    CString name(path);
    // The length check keeps Right in range. The comparison ignores case, so ".txt" matches
    // "NOTES.TXT".
    return name.GetLength() >= ext.GetLength() &&
           name.Right(ext.GetLength()).CompareNoCase(ext) == 0;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    auto* doc = dynamic_cast<CDocument*>(m_pDocClass ? m_pDocClass->CreateObject() : nullptr);
    if (doc)
        AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    auto* frame = dynamic_cast<CFrameWnd*>(m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr);
    if (!frame)
        return nullptr;
    CCreateContext context;
    // other, the frame already showing the document if there is one, travels with the document,
    // view class and template to the frame's creation through the context.
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame that got a window deleted itself when the window went.
        if (!AfxWindowWasAttached())
            delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    frame->InitialUpdateFrame(doc, makeVisible);
}

CSingleDocTemplate::CSingleDocTemplate(UINT id, const CRuntimeClass* docClass,
                                       const CRuntimeClass* frameClass,
                                       const CRuntimeClass* viewClass)
    : CDocTemplate(id, docClass, frameClass, viewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc)
        m_pOnlyDoc->m_pDocTemplate = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    // A position of 1 stands for the one document; a null position means there is none.
    return m_pOnlyDoc ? reinterpret_cast<POSITION>(size_t(1)) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& position) const
{
    // Any non-null position yields the document once, and setting position to null ends every walk
    // after one step.
    CDocument* doc = position ? m_pOnlyDoc : nullptr;
    position = nullptr;
    return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* doc)
{
    CDocTemplate::AddDocument(doc);
    // The template keeps only the latest document added; an earlier pointer is overwritten.
    m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc)
{
    if (m_pOnlyDoc == doc)
        m_pOnlyDoc = nullptr;
    CDocTemplate::RemoveDocument(doc);
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc)
{
    CString title;
    if (!GetDocString(title, docName))
        title = AfxFrameworkString(AfxString::Untitled);
    doc->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible)
{
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (doc) {
        // The one document is reused after its save question.
        if (!doc->SaveModified())
            return nullptr;
        // A reused document keeps its frame, found through the parent frame of its first view.
        POSITION pos = doc->GetFirstViewPosition();
        if (pos)
            frame = doc->GetNextView(pos)->GetParentFrame();
    } else {
        doc = CreateNewDocument();
        if (!doc) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
        created = true;
        frame = CreateNewFrame(doc, nullptr);
        if (!frame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            delete doc;
            return nullptr;
        }
    }
    if (!path) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            if (created) {
                frame->DestroyWindow();  // takes the view with it
                delete doc;
            }
            return nullptr;
        }
    } else {
        // Whether loading had begun is the flag's own word (the loader sets
        // it first), whatever else a document's IsModified weighs.
        BOOL wasModified = doc->CDocument::IsModified();
        doc->SetModifiedFlag(FALSE);
        // A failed open has three outcomes: a document created here is destroyed with its frame;
        // one the loader never touched gets its old flag back; one the loader had started on is
        // reset to a new, untitled document.
        if (!doc->OnOpenDocument(path)) {
            if (created) {
                frame->DestroyWindow();
                delete doc;
            } else if (!doc->CDocument::IsModified()) {
                doc->SetModifiedFlag(wasModified);  // the document was not touched
            } else {
                // Loading had begun: what is left is no document at all.
                SetDefaultTitle(doc);
                doc->OnNewDocument();
            }
            return nullptr;
        }
        doc->SetPathName(path);
    }
    CWinApp* app = AfxGetApp();
    // The frame created for the first document becomes the application's main window when none is
    // set yet.
    if (created && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
