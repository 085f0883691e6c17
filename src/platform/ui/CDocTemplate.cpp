/*
 * Builds a document and its frame from runtime classes and links each document to its template by
 * a back pointer. GetDocuments supplies the list that closing and forgetting walk. The document
 * comes first, since CreateNewFrame passes it to the frame in the creation context.
 */
#include "CDocTemplate.h"

#include "CCreateContext.h"
#include "CDocument.h"
#include "CFrameWnd.h"
#include "CRuntimeClass.h"
#include "MenuTables.h"
#include "StringTable.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

// Skips one '\n' per index step. With "A\nB\n\nD", index 1 gives "B", index 2 gives an empty field
// but still TRUE, and index 4 gives FALSE.
BOOL CDocTemplate::GetDocString(QELString& rString, DocStringIndex index) const
{
    rString.clear();
    QELString all = LoadString(m_nIDResource);
    if (all.empty()) return FALSE;
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        size_t nl = all.find('\n', start);
        if (nl == QELString::npos) return FALSE;
        start = nl + 1;
    }
    size_t end = all.find('\n', start);
    rString = all.substr(start, end == QELString::npos ? QELString::npos : end - start);
    return TRUE;
}

const MenuEntry* CDocTemplate::GetMenu() const { return MenuTables::FindMenu(m_nIDResource); }

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    if (pDoc) pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // A document that now belongs to another template keeps that link.
    if (pDoc && pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // GetDocuments returns a copy, so documents may delete themselves during the loop.
    for (CDocument* doc : GetDocuments()) doc->OnCloseDocument();
}

void CDocTemplate::ForgetDocuments()
{
    // Otherwise ~CDocument would call RemoveDocument on a destroyed template.
    for (CDocument* doc : GetDocuments()) doc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* made = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* doc = dynamic_cast<CDocument*>(made);
    if (!doc) {
        // An object of some other class is freed here; deleting null does nothing.
        delete made;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    context.m_pLastView = pOther ? pOther->GetActiveView() : nullptr;

    CObject* made = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(made);
    if (!frame) {
        delete made;
        return nullptr;
    }
    // Must be set before LoadFrame, whose failure paths delete the frame only when this flag is
    // on.
    frame->m_bAutoDelete = TRUE;
    // On failure the frame has already gone.
    if (!frame->LoadFrame(m_nIDResource, 0, nullptr, &context)) return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    if (pFrame) pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}
