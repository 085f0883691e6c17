/*
 * Makes a new document with its frame and views, and keeps the list of the documents open under
 * one template. OpenDocumentFile creates the document, then the frame, then sets a numbered title,
 * and only then lets the document initialise itself and the frame show. Each failure on the way
 * undoes what was made before it.
 */
#include "CMultiDocTemplate.h"

#include <algorithm>

#include "CDocument.h"
#include "CFrameWnd.h"

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CMultiDocTemplate::~CMultiDocTemplate() { ForgetDocuments(); }

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    if (!pDoc) return;
    CDocTemplate::AddDocument(pDoc);
    // Adding a document twice keeps one entry.
    if (std::find(m_docList.begin(), m_docList.end(), pDoc) == m_docList.end()) m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible)
{
    // Documents of this framework are never read from files.
    if (lpszPathName && *lpszPathName) return nullptr;
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    // A document without views must not close itself while its frame is made.
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    // Restored before OnNewDocument, since the failure path below relies on the document deleting
    // itself with its last view.
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        // No frame exists to take the document along.
        delete doc;
        return nullptr;
    }
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
        // Destroying the frame takes the views, and with them the document.
        frame->DestroyWindow();
        return nullptr;
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDoc)
{
    QELString name;
    if (!GetDocString(name, docName) || name.empty()) name = "Untitled";
    // With the counter at 4 the title becomes "Untitled5"; a document that then fails in
    // OnNewDocument has still used up its number.
    pDoc->SetTitle(name + std::to_string(++m_nUntitledCount));
}
