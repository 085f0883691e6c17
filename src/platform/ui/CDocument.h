#pragma once
// A document: the data that one or more views show. Its template makes it
// (CDocTemplate::OpenDocumentFile), the frames make its views, and it goes
// when its last view goes (or when it is closed, which closes the frames of
// its views). Commands that its views do not handle reach it, then its
// template.
#include <vector>

#include "CCmdTarget.h"
#include "QELString.h"

class CDocTemplate;
class CView;

// File Close: closes the active document.
enum : UINT { ID_FILE_CLOSE = 0xE102 };

class CDocument : public CCmdTarget {
    DECLARE_DYNCREATE(CDocument)
public:
    CDocument();
    ~CDocument() override;

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    const QELString& GetTitle() const { return m_strTitle; }
    // Sets the title and shows it in the captions of the frames of its views.
    virtual void SetTitle(const QELString& title);

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Called once, after the first frame and its views exist. FALSE
    // abandons the new document.
    virtual BOOL OnNewDocument();
    // Closes the frames of all views, then the document goes (when it
    // deletes itself, which documents made by templates do).
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}

    // Views in the order they joined the document.
    const std::vector<CView*>& GetViews() const { return m_views; }
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Tells every view but the sender that the document changed.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    // The captions of the frames follow the title.
    void UpdateFrameTitles();

    // Own handlers, then the template's.
    BOOL OnCmdMsg(UINT id, CCmdUI* pCmdUI) override;

    BOOL m_bAutoDelete = TRUE;

private:
    friend class CDocTemplate;
    CDocTemplate* m_pDocTemplate = nullptr;
    QELString m_strTitle;
    BOOL m_bModified = FALSE;
    bool m_bClosing = false;
    std::vector<CView*> m_views;
};
