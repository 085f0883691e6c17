#pragma once
// The document of the console's object views. It names the model object its
// views were opened on (taken from the application's hand-over when it is
// made) and keeps one record per view class of its template: the object the
// views of that class show, the object selected in them, the workspace
// storage and registry key they restore from, and a text handed to them.
//
// The views of a template with several view classes form a chain: the
// object selected in the view of class i is the object of the view of
// class i+1 (a master and its details).
//
// Every accessor takes a view; a null view addresses the document's own
// members instead of a record.
#include <memory>
#include <vector>

#include "CDocument.h"
#include "ObjID.h"
#include "QELString.h"
#include "RPQELLOBObj.h"

class CView;
class IStorage;
class QELRegKey;

class CQELDocument : public CDocument {
    DECLARE_DYNCREATE(CQELDocument)
public:
    // What the document keeps for one view class.
    class PerViewInfo {
    public:
        explicit PerViewInfo(const CRuntimeClass* viewClass) : m_pViewClass(viewClass) {}
        ~PerViewInfo();
        PerViewInfo(const PerViewInfo&) = delete;
        PerViewInfo& operator=(const PerViewInfo&) = delete;

        const CRuntimeClass* m_pViewClass;
        RPQELLOBObj m_obj;             // shown by the views of the class
        ObjID m_objID;                 // the null ObjID without an object
        RPQELLOBObj m_selectedObj;     // the next class's object
        IStorage* m_pStorage = nullptr;  // not the record's to release
        QELRegKey* m_pRegKey = nullptr;  // owned
        QELString m_strViewName;       // text handed down
    };

    CQELDocument();
    ~CQELDocument() override;

    // Documents are not saved: the modified flag is a plain flag.
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    // Takes the application's pending object, ObjID, storage and text.
    BOOL OnNewDocument() override;

    // The view's record, made on first use (see the chain above).
    PerViewInfo* GetPerViewInfo(CView* pView);
    RPQELLOBObj GetViewObj(CView* pView = nullptr);
    ObjID GetViewObjID(CView* pView = nullptr);
    void SetViewObj(const RPQELLOBObj& obj, CView* pView = nullptr);
    RPQELLOBObj GetSelectedObj(CView* pView = nullptr);
    // Also forgets the objects of the later views of the chain, which take
    // the new selection when they ask for their record again.
    void SetSelectedObj(const RPQELLOBObj& obj, CView* pView = nullptr);
    QELString GetViewName(CView* pView = nullptr);
    void SetViewName(const QELString& name, CView* pView = nullptr);
    // Not the caller's to release. Only while the document is being opened
    // from a workspace: its views read what they need in their initial
    // update, and then the workspace lets the storage go.
    IStorage* GetViewStorage(CView* pView = nullptr);
    // Forgets the workspace storage and the detail storages opened in it;
    // no view reads its storage after this.
    void EndWorkspaceRestore();
    // Owned by the record (or the document).
    QELRegKey* GetViewRegKey(CView* pView = nullptr);
    // The key the views' keys derive from; the document owns it. No key is
    // set by the framework itself.
    void SetDocRegKey(QELRegKey* key);

    // The template's title format filled with the first view's object's
    // class name and name; unchanged without a view or an object.
    void UpdateTitle();

    int GetPerViewInfoCount() const { return static_cast<int>(m_records.size()); }

private:
    // The position of the view's class in the template's list, or the
    // number of classes when it is not in the list.
    int ViewClassPosition(const CView* pView) const;
    int ViewClassCount() const;

    std::vector<std::unique_ptr<PerViewInfo>> m_records;
    std::unique_ptr<QELRegKey> m_pDocRegKey;
    RPQELLOBObj m_docObj;
    ObjID m_docObjID;
    RPQELLOBObj m_docSelectedObj;
    IStorage* m_pDocStorage = nullptr;
    QELString m_strDocViewName;
    // Sub-storages opened for detail views; released with the document.
    std::vector<IStorage*> m_openedStorages;
};
