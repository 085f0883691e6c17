#include "CMethodResultsTextDoc.h"

IMPLEMENT_DYNCREATE(CMethodResultsTextDoc, CQELDocument)

void CMethodResultsTextDoc::OnCloseDocument() {
    // A document whose last view went has no run left: the view waited for
    // its worker when its window was destroyed.
    if (m_bRunning && !GetViews().empty()) return;
    m_bRunning = false;
    CQELDocument::OnCloseDocument();
}
