/*
 * Settles which object heads the tree before the view opens. OnNewDocument takes the application's
 * hand-over and, without a pending object, has ReadRootObjID get an ID from the stream or the
 * registry value, which the model then turns into an object. Both paths end in SetRootObj, and the
 * title comes from the same object. A failed read or lookup returns FALSE before a root is set.
 */
#include "CVeltrixDoc.h"

#include "CVeltrixApp.h"
#include "IStorage.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "QELRegKey.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"
#include "WindowMessages.h"

IMPLEMENT_DYNCREATE(CVeltrixDoc, CDocument)

namespace {
// The longest ObjID text a workspace may hold for the root.
constexpr uint32_t kMaxObjIDText = 64;
}  // namespace

CVeltrixDoc::CVeltrixDoc() = default;

CVeltrixDoc::~CVeltrixDoc() = default;

void CVeltrixDoc::SetRootObj(QELLOBObj* obj)
{
    // The smart pointer takes over this added reference, so the caller keeps its own.
    if (obj) obj->AddRef();
    m_rootObj = RPQELLOBObj(obj);
    m_rootObjID = obj ? obj->objID() : OBJID_ROOT;
}

QELString CVeltrixDoc::TitleOf(QELLOBObj* obj)
{
    if (!obj) return QELString();
    QELLOBAppLock lock;
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    const ObjType* type = obj->objType();
    const ObjClassRow* row = model && type ? model->objClass(type->asString().c_str()) : nullptr;
    const QELString name = obj->name();
    return row ? QELString(row->label + ": " + name) : name;
}

BOOL CVeltrixDoc::ReadRootObjID(ObjID& id)
{
    QELString text;
    if (m_pStorage) {
        IStream* stream = ViewWorkspace::OpenForReading(m_pStorage, "CVeltrixView");
        if (!stream) return FALSE;
        int32_t flag = 0;
        std::string read;
        // The leading number is read only to reach the ObjID text behind it, at most 64 long.
        const bool ok = readStreamInt32(stream, flag) && readStreamText(stream, read, kMaxObjIDText);
        ViewWorkspace::Release(stream);
        if (!ok) return FALSE;
        text = read;
    } else if (m_pRegKey) {
        if (!m_pRegKey->GetValue("ObjID", text)) return FALSE;
    }
    return id.set(text.c_str()) ? TRUE : FALSE;
}

BOOL CVeltrixDoc::OnNewDocument()
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    if (!app) return FALSE;
    // Keeps its reference until the function ends, so root stays valid.
    RPQELLOBObj pending = app->TakePendingObj();
    const ObjID lobViewID = app->TakePendingLOBViewID();
    QELLOBObj* root = pending.get();
    if (!root) {
        m_pStorage = app->TakePendingStorage();
        m_pRegKey.reset(app->TakePendingRegKey());
        ObjID id;
        if (!ReadRootObjID(id)) return FALSE;
        QELLOBApp* model = app->GetModel();
        // Held until SetRootObj has taken its reference, because findObj yields a bare pointer.
        QELLOBAppLock lock;
        root = model ? dynamic_cast<QELLOBObj*>(model->findObj(id)) : nullptr;
        if (!root) return FALSE;
        SetRootObj(root);
    } else {
        SetRootObj(root);
    }
    if (!lobViewID.isNull()) m_gotoObjID = lobViewID;
    if (!CDocument::OnNewDocument()) return FALSE;
    SetTitle(TitleOf(root));
    return TRUE;
}
