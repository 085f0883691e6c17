#include "CQELVMethodView.h"

#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CQELVMethodListCtrl.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"

IMPLEMENT_DYNAMIC(CQELVMethodView, CQELMethodView)

namespace {
constexpr const char* kStreamName = "CQELVMethodView";
constexpr uint32_t kMaxObjIDText = 64;
}  // namespace

CQELVMethodView::CQELVMethodView(UINT nIDTemplate, const char* pszRegKey, UINT nIDMenuItem, UINT nIDMenuBackground,
                                 UINT nIDMenuMulti)
    : CQELMethodView(nIDTemplate, pszRegKey, nIDMenuItem, nIDMenuBackground, nIDMenuMulti)
{
}

void CQELVMethodView::OnListClick(int row)
{
    CQELBusyCursor busy(*this);
    if (row < 0) return;  // beside the rows: nothing
    CDocument* doc = GetDocument();
    if (auto* qdoc = dynamic_cast<CQELDocument*>(doc)) {
        RPQELLOBObj selected;
        if (auto* list = dynamic_cast<CQELVMethodListCtrl*>(GetListCtrl())) {
            QELLOBAppLock lock;
            ContainerRef made = list->findObj(row);
            selected = HoldObj(dynamic_cast<QELLOBObj*>(made.get()));
        }
        qdoc->SetSelectedObj(selected, this);
    }
    if (doc) PostMessage(WM_QEL_UPDATE_DEPENDENT_VIEWS, 0, 0);
}

BOOL CQELVMethodView::StoreWorkspace(IStorage* pStorage)
{
    CQELMethodView::StoreWorkspace(pStorage);
    IStream* stream = ViewWorkspace::OpenForWriting(pStorage, kStreamName);
    if (!stream) return FALSE;
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    if (!doc) {
        ViewWorkspace::Release(stream);
        return FALSE;
    }
    RPQELLOBObj selected = doc->GetSelectedObj(this);
    if (selected) writeStreamText(stream, selected->objID().asString());
    else writeStreamUInt32(stream, 0);
    ViewWorkspace::CommitAndRelease(stream);
    return TRUE;
}

BOOL CQELVMethodView::RestoreWorkspace(IStorage* pStorage)
{
    CQELMethodView::RestoreWorkspace(pStorage);
    // A workspace without the selection restores none.
    IStream* stream = ViewWorkspace::OpenForReading(pStorage, kStreamName);
    if (!stream) return TRUE;
    std::string text;
    const bool read = readStreamText(stream, text, kMaxObjIDText);
    ViewWorkspace::Release(stream);
    ObjID id;
    if (!read || text.empty() || !id.set(text.c_str()) || id.isNull()) return TRUE;
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!doc || !model) return TRUE;
    RPQELLOBObj obj;
    {
        QELLOBAppLock lock;
        obj = CQELMethodView::HoldObj(dynamic_cast<QELLOBObj*>(model->findObj(id)));
    }
    if (obj) doc->SetSelectedObj(obj, this);
    return TRUE;
}
