#pragma once
// A document template: the document, frame and view classes of one kind of
// view, and the resource id of its menu and document strings. Opening a
// document makes a document, a frame with its views, and runs the
// document's OnNewDocument and the views' OnInitialUpdate.
//
// The document strings are the string-table text of the resource id:
// fields separated by '\n' (window title, document name, new-file name,
// filter name, filter extension, type identifier, type name).
#include <vector>

#include "CCmdTarget.h"
#include "QELString.h"

class CDocument;
class CFrameWnd;
class CRuntimeClass;
struct MenuEntry;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    UINT GetResourceID() const { return m_nIDResource; }
    CRuntimeClass* GetDocClass() const { return m_pDocClass; }
    CRuntimeClass* GetFrameClass() const { return m_pFrameClass; }
    CRuntimeClass* GetViewClass() const { return m_pViewClass; }

    // FALSE when the strings have no such field.
    virtual BOOL GetDocString(QELString& rString, DocStringIndex index) const;
    // The menu registered under the resource id (MenuTables), or null.
    const MenuEntry* GetMenu() const;

    // ---- documents
    virtual std::vector<CDocument*> GetDocuments() const = 0;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    // A new document with its frame and views; no path means a new, empty
    // document. Null when any part cannot be made.
    virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* pDoc) = 0;
    virtual void CloseAllDocuments(BOOL bEndSession);

    // ---- the parts of opening
    // Null when the document class cannot be made.
    virtual CDocument* CreateNewDocument();
    // A frame holding new views of the document (pOther: a frame whose
    // active view the new one follows). Null when the frame or a view
    // cannot be made.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);

protected:
    // Documents forget a template that goes before them.
    void ForgetDocuments();

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
};
