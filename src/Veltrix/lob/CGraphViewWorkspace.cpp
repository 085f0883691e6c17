// The graph view's workspace streams: "DocType", "ViewName", "Position"
// and "CGraphView" (the root object's ObjID text, or a single 0 without a
// root, then the method name). Texts read back are bounded and must end in
// their terminating zero; a method named in the stream is taken only when
// it is the view's own graph method.
#include <cstring>
#include <vector>

#include "CGraphView.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CFrameWnd.h"
#include "IStorage.h"
#include "QELAbstractApp.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"

namespace {

// A counted text of at most maxLength bytes that ends in its only zero
// byte; false (nothing taken) otherwise. A length of 0 was read as "none".
bool ReadTerminatedText(IStream* s, uint32_t length, uint32_t maxLength, std::string& text)
{
    if (length > maxLength || length > streamBytesLeft(s)) return false;
    std::vector<char> bytes(length);
    uint32_t read = 0;
    if (s->Read(bytes.data(), length, &read) != 0 || read != length) return false;
    if (bytes.back() != '\0' || std::strlen(bytes.data()) != length - 1) return false;
    text.assign(bytes.data(), length - 1);
    return true;
}

}  // namespace

BOOL CGraphView::StoreWorkspace(IStorage* storage)
{
    using namespace ViewWorkspace;
    CQELBusyCursor busy(BusyCounter());
    IStream* docType = OpenForWriting(storage, "DocType");
    if (!docType) return FALSE;
    writeStreamText(docType, DocType(this));
    CommitAndRelease(docType);
    if (IStream* viewName = OpenForWriting(storage, "ViewName")) {
        writeStreamText(viewName, DocumentTitle(this));
        CommitAndRelease(viewName);
    }
    CFrameWnd* frame = GetParentFrame();
    if (!frame) return FALSE;
    if (IStream* position = OpenForWriting(storage, "Position")) {
        WritePosition(position, PositionOf(frame));
        CommitAndRelease(position);
    }
    if (IStream* view = OpenForWriting(storage, "CGraphView")) {
        if (m_root) writeStreamText(view, m_root->objID().asString());
        else writeStreamUInt32(view, 0);
        writeStreamText(view, m_methodName);
        CommitAndRelease(view);
    }
    return TRUE;
}

BOOL CGraphView::RestoreWorkspace(IStorage* storage)
{
    using namespace ViewWorkspace;
    CQELBusyCursor busy(BusyCounter());
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !storage) return FALSE;
    if (IStream* position = OpenForReading(storage, "Position")) {
        Position p{};
        if (ReadPosition(position, p)) PlaceFrame(frame, p);
        Release(position);
    }
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    IStream* view = OpenForReading(storage, "CGraphView");
    if (!view) return TRUE;
    uint32_t length = 0;
    std::string text;
    bool readOn = readStreamUInt32(view, length);
    if (readOn && length != 0) {
        readOn = ReadTerminatedText(view, length, kMaxObjIDText, text);
        ObjID id;
        if (readOn && doc && id.set(text.c_str())) {
            QELLOBObj* obj = nullptr;
            if (QELLOBApp* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp)) {
                QELLOBAppLock lock;
                obj = dynamic_cast<QELLOBObj*>(model->findObj(id));
                if (obj) obj->AddRef();
            }
            if (obj) {
                doc->SetViewObj(RPQELLOBObj(obj), this);
                doc->UpdateTitle();
            }
        }
    }
    if (readOn && readStreamUInt32(view, length) && length != 0 &&
        ReadTerminatedText(view, length, kMaxMethodText, text) && doc) {
        const QELString own = doc->GetViewName(this);
        if (text == kGraphMethod || (!own.empty() && text == own)) doc->SetViewName(text, this);
    }
    Release(view);
    return TRUE;
}
