#include "CMethodResultsTextDoc.h"

IMPLEMENT_DYNCREATE(CMethodResultsTextDoc, CQELDocument)

void CMethodResultsTextDoc::OnCloseDocument() {
    if (m_bRunning) return;
    CQELDocument::OnCloseDocument();
}
