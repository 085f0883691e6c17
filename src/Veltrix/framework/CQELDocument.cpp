/*
 * Keeps the state behind a chain of views and hands it out through GetPerViewInfo, which the
 * per-view getters and setters call first. That call makes missing records, seeds the first from
 * the document's members and refreshes a later one from the selection of the record before it. A
 * selection therefore travels down the chain only when the next view asks again. Storages are
 * borrowed or opened during a workspace restore and dropped together by EndWorkspaceRestore,
 * whereas each record owns its registry key.
 */
#include "CQELDocument.h"

#include "CQELMultiDocTemplate.h"
#include "CVeltrixApp.h"
#include "CView.h"
#include "IStorage.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "QELRegKey.h"
#include "StringTable.h"
#include "subStorage.h"

IMPLEMENT_DYNCREATE(CQELDocument, CDocument)

namespace {

// The name of a view class without its leading "C".
QELString ClassStorageName(const CRuntimeClass* cls)
{
    // A null class gives an empty name; "CTreeView" would give "TreeView".
    QELString name = cls ? cls->GetName() : "";
    return !name.empty() && name[0] == 'C' ? name.substr(1) : name;
}

ObjID IdOf(const RPQELLOBObj& obj) { return obj ? obj->objID() : ObjID(); }

}  // namespace

CQELDocument::PerViewInfo::~PerViewInfo() { delete m_pRegKey; }

// The reserve only saves reallocations. Records are held by pointer, so a PerViewInfo handed out
// stays valid when the vector grows.
CQELDocument::CQELDocument() { m_records.reserve(64); }

CQELDocument::~CQELDocument()
{
    // With the records gone, EndWorkspaceRestore has no storage pointers left to clear and just
    // releases the opened sub-storages.
    m_records.clear();
    EndWorkspaceRestore();
}

void CQELDocument::EndWorkspaceRestore()
{
    // The borrowed pointers are cleared before the releases, so no record is left pointing at a
    // released storage. The document's own storage is only forgotten, because it was never the
    // document's to release.
    for (const auto& record : m_records) record->m_pStorage = nullptr;
    m_pDocStorage = nullptr;
    for (IStorage* s : m_openedStorages) s->Release();
    m_openedStorages.clear();
}

BOOL CQELDocument::IsModified() { return CDocument::IsModified(); }

void CQELDocument::SetModifiedFlag(BOOL bModified) { CDocument::SetModifiedFlag(bModified); }

BOOL CQELDocument::OnNewDocument()
{
    // Without an application object the members keep their empty defaults and the document still
    // opens.
    if (CVeltrixApp* app = CVeltrixApp::Instance()) {
        m_docObj = app->TakePendingObj();
        m_docObjID = app->TakePendingObjID();
        m_pDocStorage = app->TakePendingStorage();
        m_strDocViewName = app->TakePendingAdditionalInfo();
    }
    UpdateTitle();
    return CDocument::OnNewDocument();
}

int CQELDocument::ViewClassCount() const
{
    auto* tmpl = dynamic_cast<CQELMultiDocTemplate*>(GetDocTemplate());
    return tmpl ? tmpl->GetViewClassCount() : 0;
}

int CQELDocument::ViewClassPosition(const CView* pView) const
{
    auto* tmpl = dynamic_cast<CQELMultiDocTemplate*>(GetDocTemplate());
    const int count = tmpl ? tmpl->GetViewClassCount() : 0;
    const CRuntimeClass* cls = pView ? pView->GetRuntimeClass() : nullptr;
    for (int i = 0; i < count; ++i)
        if (tmpl->GetViewClass(i) == cls) return i;
    // An unlisted class gets the position after the last one, so all unlisted classes share one
    // record at the end of the chain. Without a CQELMultiDocTemplate the count is 0, and every
    // view then uses record 0 as a first view.
    return count;
}

CQELDocument::PerViewInfo* CQELDocument::GetPerViewInfo(CView* pView)
{
    if (!pView) return nullptr;
    const int i = ViewClassPosition(pView);
    // Record j belongs to the class at position j, whichever view asks first.
    auto* tmpl = dynamic_cast<CQELMultiDocTemplate*>(GetDocTemplate());
    // If the view at position 2 asks first, records 0, 1 and 2 are made in one go: the first two
    // with the template's classes, the last with the view's own class. The index below is
    // therefore always in range.
    while (static_cast<int>(m_records.size()) < i + 1) {
        const int j = static_cast<int>(m_records.size());
        const CRuntimeClass* cls = j < i && tmpl ? tmpl->GetViewClass(j) : pView->GetRuntimeClass();
        auto made = std::make_unique<PerViewInfo>(cls);
        // The document's members are copied only when record 0 is made; changing them later with a
        // null view does not reach the record.
        if (j == 0) {
            made->m_obj = m_docObj;
            made->m_objID = m_docObjID;
            made->m_strViewName = m_strDocViewName;
        }
        m_records.push_back(std::move(made));
    }
    PerViewInfo* record = m_records[static_cast<size_t>(i)].get();

    if (i == 0) {
        // Storage and key are looked up again while missing, since the document may receive its
        // key after the record was made. Once the restore has ended, the document's storage is
        // null and so the record's stays null.
        if (!record->m_pStorage) record->m_pStorage = m_pDocStorage;
        if (!record->m_pRegKey && m_pDocRegKey && m_pDocRegKey->isValid())
            record->m_pRegKey = new QELRegKey(*m_pDocRegKey);
        return record;
    }

    // A detail view: the master's selection is its object, on every call.
    PerViewInfo* master = static_cast<size_t>(i - 1) < m_records.size() ? m_records[static_cast<size_t>(i - 1)].get() : nullptr;
    // To change what a detail view shows, set the selection in its master; the object, its ObjID
    // and the name are overwritten here each time.
    record->m_obj = master ? master->m_selectedObj : RPQELLOBObj();
    record->m_objID = IdOf(record->m_obj);
    record->m_strViewName = master ? master->m_strViewName : QELString();
    const QELString name = ClassStorageName(pView->GetRuntimeClass());
    if (!record->m_pStorage && m_pDocStorage) {
        // The sub-storage is named after the view's class and noted for release. A failed open
        // leaves null and is tried again on the next call.
        record->m_pStorage = subStorage(m_pDocStorage, name.c_str(), 1);
        if (record->m_pStorage) m_openedStorages.push_back(record->m_pStorage);
    }
    // A missing or invalid key is derived afresh from the document's key; the old one is deleted
    // first because the record owns it.
    if ((!record->m_pRegKey || !record->m_pRegKey->isValid()) && m_pDocRegKey && m_pDocRegKey->isValid()) {
        delete record->m_pRegKey;
        record->m_pRegKey = new QELRegKey(*m_pDocRegKey, name, 1);
    }
    return record;
}

RPQELLOBObj CQELDocument::GetViewObj(CView* pView)
{
    PerViewInfo* record = GetPerViewInfo(pView);
    return record ? record->m_obj : m_docObj;
}

ObjID CQELDocument::GetViewObjID(CView* pView) { return IdOf(GetViewObj(pView)); }

void CQELDocument::SetViewObj(const RPQELLOBObj& obj, CView* pView)
{
    if (PerViewInfo* record = GetPerViewInfo(pView)) {
        record->m_obj = obj;
        record->m_objID = IdOf(obj);
    } else {
        m_docObj = obj;
        m_docObjID = IdOf(obj);
    }
}

RPQELLOBObj CQELDocument::GetSelectedObj(CView* pView)
{
    PerViewInfo* record = GetPerViewInfo(pView);
    return record ? record->m_selectedObj : m_docSelectedObj;
}

void CQELDocument::SetSelectedObj(const RPQELLOBObj& obj, CView* pView)
{
    PerViewInfo* record = GetPerViewInfo(pView);
    if (!record) {
        m_docSelectedObj = obj;
        return;
    }
    record->m_selectedObj = obj;
    const int count = ViewClassCount();
    // With three classes, a new selection in view 0 empties records 1 and 2. View 1 then picks up
    // the new object on its next call, while view 2 finds nothing until something is selected in
    // view 1. Records not made yet need no clearing.
    for (int j = ViewClassPosition(pView) + 1; j < count && j < static_cast<int>(m_records.size()); ++j) {
        PerViewInfo* later = m_records[static_cast<size_t>(j)].get();
        later->m_selectedObj = RPQELLOBObj();
        later->m_obj = RPQELLOBObj();
        later->m_objID = ObjID();
    }
}

QELString CQELDocument::GetViewName(CView* pView)
{
    PerViewInfo* record = GetPerViewInfo(pView);
    return record ? record->m_strViewName : m_strDocViewName;
}

void CQELDocument::SetViewName(const QELString& name, CView* pView)
{
    if (PerViewInfo* record = GetPerViewInfo(pView)) record->m_strViewName = name;
    else m_strDocViewName = name;
}

IStorage* CQELDocument::GetViewStorage(CView* pView)
{
    PerViewInfo* record = GetPerViewInfo(pView);
    return record ? record->m_pStorage : m_pDocStorage;
}

QELRegKey* CQELDocument::GetViewRegKey(CView* pView)
{
    PerViewInfo* record = GetPerViewInfo(pView);
    return record ? record->m_pRegKey : m_pDocRegKey.get();
}

// Deletes the previous key. Records that already hold a valid key keep it.
void CQELDocument::SetDocRegKey(QELRegKey* key) { m_pDocRegKey.reset(key); }

void CQELDocument::UpdateTitle()
{
    auto* tmpl = dynamic_cast<CQELMultiDocTemplate*>(GetDocTemplate());
    // Without a view there is no object to name, so the title stays as it is.
    if (!tmpl || GetViews().empty()) return;
    RPQELLOBObj obj = GetViewObj(GetViews().front());
    if (!obj) return;
    QELString className;
    QELString name;
    {
        // The lock covers the lookup and the copying of both texts; it is gone before the title is
        // set. An unknown class leaves its part of the title empty.
        QELLOBAppLock lock;
        const ObjType* type = obj->objType();
        auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
        const ObjClassRow* row = type && model ? model->objClass(type->asString().c_str()) : nullptr;
        if (row) className = row->label;
        name = obj->name();
    }
    SetTitle(FormatStringV(tmpl->GetTitleFormatID(), className.c_str(), name.c_str()));
}
