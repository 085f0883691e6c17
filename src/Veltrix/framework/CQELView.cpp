/*
 * Holds a counted reference to the object a view shows and saves it with the document title and
 * frame position in a workspace storage. The "CQELView" stream holds two texts, title then ObjID,
 * and RestoreWorkspace must read them in that order. The saved ID is looked up in the model again,
 * so a restored view can end up without an object.
 */
#include "CQELView.h"

#include "CFrameWnd.h"
#include "CQELBusyCursor.h"
#include "IStorage.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"
#include "WindowMessages.h"

IMPLEMENT_DYNAMIC(CQELView, CView)

namespace {
const UINT QELM_STOREWORKSPACE = RegisterWindowMessage("QELM_STOREWORKSPACE");
const UINT QELM_RESTOREWORKSPACE = RegisterWindowMessage("QELM_RESTOREWORKSPACE");
}  // namespace

CQELView::CQELView()
{
    (void)QELM_RESTOREWORKSPACE;
    AddMessageHandler(QELM_STOREWORKSPACE, [this](WPARAM, LPARAM lParam) -> LRESULT {
        return StoreWorkspace(reinterpret_cast<IStorage*>(lParam));
    });
}

void CQELView::SetViewObject(QELLOBObj* obj)
{
    // The reference is added before the old one is dropped, so setting the object already held
    // cannot free it. Null clears the view's object.
    if (obj) obj->AddRef();
    m_viewObj = RPQELLOBObj(obj);
}

BOOL CQELView::StoreWorkspace(IStorage* storage)
{
    using namespace ViewWorkspace;
    CQELBusyCursor busy(m_nBusy);
    IStream* view = OpenForWriting(storage, "CQELView");
    IStream* position = view ? OpenForWriting(storage, "Position") : nullptr;
    IStream* docType = position ? OpenForWriting(storage, "DocType") : nullptr;
    // The streams are opened in a chain, so a null docType covers a failure of any of them, and
    // only the first two can need releasing.
    if (!docType) {
        Release(view);
        Release(position);
        return FALSE;
    }
    // This stream is optional: when it cannot be opened, the rest is stored all the same.
    if (IStream* viewName = OpenForWriting(storage, "ViewName")) {
        writeStreamText(viewName, DocumentTitle(this));
        CommitAndRelease(viewName);
    }
    writeStreamText(docType, DocType(this));
    writeStreamText(view, DocumentTitle(this));
    // A view without an object writes an empty ObjID text.
    writeStreamText(view, m_viewObj ? m_viewObj->objID().asString() : QELString());
    CFrameWnd* frame = GetParentFrame();
    // The three streams are released without a commit here, while "ViewName" has already been
    // committed.
    if (!frame) {
        Release(view);
        Release(position);
        Release(docType);
        return FALSE;
    }
    WritePosition(position, PositionOf(frame));
    CommitAndRelease(view);
    CommitAndRelease(position);
    CommitAndRelease(docType);
    return TRUE;
}

BOOL CQELView::RestoreWorkspace(IStorage* storage)
{
    using namespace ViewWorkspace;
    CQELBusyCursor busy(m_nBusy);
    if (!storage) return FALSE;
    IStream* view = OpenForReading(storage, "CQELView");
    IStream* position = view ? OpenForReading(storage, "Position") : nullptr;
    BOOL result = FALSE;
    std::string title, idText;
    if (position && readStreamText(view, title, kMaxTextLength) && readStreamText(view, idText, kMaxTextLength)) {
        QELLOBObj* found = nullptr;
        ObjID id;
        auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
        if (model && id.set(idText.c_str())) {
            // Held until SetViewObject has added its own reference, as found is only a plain
            // pointer.
            QELLOBAppLock lock;
            found = dynamic_cast<QELLOBObj*>(model->findObj(id));
            SetViewObject(found);
        } else {
            // Without a model or a valid ID, an object set earlier is dropped rather than shown
            // under the restored title.
            SetViewObject(nullptr);
        }
        SetDocumentTitle(this, title);
        Position p{};
        // Without a frame the result stays FALSE, although title and object have been set by then.
        if (CFrameWnd* frame = GetParentFrame()) {
            if (ReadPosition(position, p)) PlaceFrame(frame, p);
            result = TRUE;
        }
    }
    Release(view);
    Release(position);
    return result;
}
