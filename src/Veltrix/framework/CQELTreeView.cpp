/*
 * Saves and restores a tree view's document title and frame position as streams of a workspace
 * storage. Storing is started by a registered window message that carries the storage in lParam,
 * while RestoreWorkspace is a direct call. Both hold the busy cursor until they return.
 */
#include "CQELTreeView.h"

#include "CFrameWnd.h"
#include "CQELBusyCursor.h"
#include "IStorage.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"
#include "WindowMessages.h"

IMPLEMENT_DYNAMIC(CQELTreeView, CTreeView)

namespace {
// RegisterWindowMessage gives the same number for the same string, so a sender needs only the
// text, not this constant.
const UINT QELM_STOREWORKSPACE = RegisterWindowMessage("QELM_STOREWORKSPACE");
const UINT QELM_RESTOREWORKSPACE = RegisterWindowMessage("QELM_RESTOREWORKSPACE");
}  // namespace

CQELTreeView::CQELTreeView()
{
    (void)QELM_RESTOREWORKSPACE;
    // The call is virtual, so a derived view's StoreWorkspace runs for the message too.
    AddMessageHandler(QELM_STOREWORKSPACE, [this](WPARAM, LPARAM lParam) -> LRESULT {
        return StoreWorkspace(reinterpret_cast<IStorage*>(lParam));
    });
}

BOOL CQELTreeView::StoreWorkspace(IStorage* storage)
{
    using namespace ViewWorkspace;
    CQELBusyCursor busy(m_nBusy);
    // Each stream is opened only when the one before it was, so streams[2] being set proves that
    // all three are open.
    IStream* streams[3] = {OpenForWriting(storage, "DocType"), nullptr, nullptr};
    if (streams[0]) streams[1] = OpenForWriting(storage, "CQELTreeView");
    if (streams[1]) streams[2] = OpenForWriting(storage, "Position");
    auto releaseAll = [&] {
        for (IStream* s : streams) Release(s);
    };
    if (!streams[2]) {
        releaseAll();
        return FALSE;
    }
    writeStreamText(streams[0], DocType(this));
    writeStreamText(streams[1], DocumentTitle(this));
    CFrameWnd* frame = GetParentFrame();
    if (!frame) {
        releaseAll();
        return FALSE;
    }
    WritePosition(streams[2], PositionOf(frame));
    for (IStream* s : streams) CommitAndRelease(s);
    return TRUE;
}

BOOL CQELTreeView::RestoreWorkspace(IStorage* storage)
{
    using namespace ViewWorkspace;
    CQELBusyCursor busy(m_nBusy);
    if (!storage) return FALSE;
    IStream* title = OpenForReading(storage, "CQELTreeView");
    IStream* position = title ? OpenForReading(storage, "Position") : nullptr;
    BOOL result = FALSE;
    std::string text;
    Position p{};
    // A position stream is opened only after the title stream, so this test covers both.
    if (position && readStreamText(title, text, kMaxTextLength)) {
        SetDocumentTitle(this, text);
        if (CFrameWnd* frame = GetParentFrame()) {
            if (ReadPosition(position, p)) PlaceFrame(frame, p);
            // TRUE needs a frame but not a readable position; without one the frame stays where it
            // is.
            result = TRUE;
        }
    }
    Release(title);
    Release(position);
    return result;
}
