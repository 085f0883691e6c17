#pragma once
// The document of a LOB tree view: it names the object at the top of the
// tree (the root object), normally the LOB view the operator opened, else
// the object whose ObjID the view's workspace storage (stream
// "CVeltrixView") or its older registry key ("ObjID") names. It stores
// nothing else: the tree is built from the model each time the view opens.
//
// It takes its data from the application's hand-over (pending object, LOB
// view id to go to, storage, registry key) and keeps the storage and the
// key for the view's initial update. A pending object wins: the storage and
// the key then stay pending in the application.
#include <memory>

#include "CDocument.h"
#include "ObjID.h"
#include "QELString.h"
#include "RPQELLOBObj.h"

class IStorage;
class QELLOBObj;
class QELRegKey;

class CVeltrixDoc : public CDocument {
    DECLARE_DYNCREATE(CVeltrixDoc)
public:
    CVeltrixDoc();
    ~CVeltrixDoc() override;

    BOOL OnNewDocument() override;

    QELLOBObj* GetRootObj() const { return m_rootObj.get(); }
    const ObjID& GetRootObjID() const { return m_rootObjID; }
    void SetRootObj(QELLOBObj* obj);
    // An object the view goes to when it opens; the null ObjID when none.
    const ObjID& GetGotoObjID() const { return m_gotoObjID; }
    IStorage* GetStorage() const { return m_pStorage; }
    QELRegKey* GetRegKey() const { return m_pRegKey.get(); }

    // "Class: name" (the class's display name), or the name alone when the
    // meta data has no class row for the object's type.
    static QELString TitleOf(QELLOBObj* obj);

private:
    // The root's ObjID from the workspace storage or registry key; FALSE
    // when it cannot be read.
    BOOL ReadRootObjID(ObjID& id);

    RPQELLOBObj m_rootObj;
    ObjID m_rootObjID = OBJID_ROOT;
    ObjID m_gotoObjID;
    IStorage* m_pStorage = nullptr;
    std::unique_ptr<QELRegKey> m_pRegKey;
};
