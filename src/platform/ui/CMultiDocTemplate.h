#pragma once
// A template that holds any number of documents, each in frames of its own
// (MDI child frames in the main frame's MDI area).
#include "CDocTemplate.h"

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);
    ~CMultiDocTemplate() override;

    std::vector<CDocument*> GetDocuments() const override { return m_docList; }
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) override;
    // The document name followed by a number counting the new documents.
    void SetDefaultTitle(CDocument* pDoc) override;

private:
    std::vector<CDocument*> m_docList;
    unsigned m_nUntitledCount = 0;
};
