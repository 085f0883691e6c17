/*
 * Saves and restores the place and identity of a view's window in a workspace storage. A save
 * opens a stream for writing, writes the position and ends with CommitAndRelease; a restore opens
 * it for reading, reads the position, releases the stream and hands the values to PlaceFrame. The
 * order of the values in Position is the stream format, shared by PositionOf, WritePosition,
 * ReadPosition and PlaceFrame.
 */
#include "ViewWorkspace.h"

#include <QRect>

#include "CDocTemplate.h"
#include "CDocument.h"
#include "CFrameWnd.h"
#include "CMainFrame.h"
#include "CVeltrixApp.h"
#include "CView.h"
#include "CWinApp.h"
#include "IStorage.h"
#include "StreamIO.h"
#include "WorkspaceBounds.h"
#include "subStream.h"

namespace ViewWorkspace {

IStream* OpenForWriting(IStorage* storage, const char* name)
{
    IStream* stream = subStream(storage, name, 1);
    // Emptied and rewound, so that a shorter state leaves no tail of the previous one. A stream
    // that cannot be reset is released here, as the caller gets only null.
    if (stream && (stream->SetSize(0) < 0 || stream->Seek(0, STREAM_SEEK_SET, nullptr) < 0)) {
        stream->Release();
        return nullptr;
    }
    return stream;
}

IStream* OpenForReading(IStorage* storage, const char* name)
{
    // Read only, so that a workspace file opened read-only restores too.
    IStream* stream = nullptr;
    if (!storage || !name || FAILED(storage->OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, &stream))) return nullptr;
    return stream;
}

void CommitAndRelease(IStream* stream)
{
    // Null is accepted, so a failed open needs no test before this call.
    if (!stream) return;
    stream->Commit(STGC_DEFAULT);
    stream->Release();
}

void Release(IStream* stream)
{
    if (stream) stream->Release();
}

QELString DocType(CView* view)
{
    QELString id;
    CDocument* doc = view ? view->GetDocument() : nullptr;
    // The text stays empty when the view, its document or the document's template is missing.
    if (doc && doc->GetDocTemplate()) doc->GetDocTemplate()->GetDocString(id, CDocTemplate::regFileTypeId);
    return id;
}

QELString DocumentTitle(CView* view)
{
    CDocument* doc = view ? view->GetDocument() : nullptr;
    return doc ? doc->GetTitle() : QELString();
}

void SetDocumentTitle(CView* view, const QELString& title)
{
    if (CDocument* doc = view ? view->GetDocument() : nullptr) doc->SetTitle(title);
}

Position PositionOf(CFrameWnd* frame)
{
    // The frame must not be null here, unlike in PlaceFrame.
    const QRect r = frame->GetWindowRect();
    return {r.left(), r.top(), r.width(), r.height(), frame->IsIconic() ? 1 : 0, frame->IsZoomed() ? 1 : 0};
}

bool WritePosition(IStream* stream, const Position& position)
{
    for (int32_t v : position)
        if (!writeStreamInt32(stream, v)) return false;
    return true;
}

bool ReadPosition(IStream* stream, Position& position)
{
    // Values are stored as they are read, so after false the first ones may already be replaced;
    // use the position only on true.
    for (int32_t& v : position)
        if (!readStreamInt32(stream, v)) return false;
    return true;
}

void PlaceFrame(CFrameWnd* frame, const Position& p, ScaleBy factors)
{
    if (!frame) return;
    const auto [left, top, width, height, iconic, zoomed] = p;
    // Minimized is tested before maximized and wins if both are set. In either state the saved
    // bounds are not applied.
    if (iconic) {
        frame->ShowWindow(SW_SHOWMINIMIZED);
        return;
    }
    if (zoomed) {
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        return;
    }
    CVeltrixApp* app = CVeltrixApp::Instance();
    // A saved width or height of 0 does not count as a usable position, so such a frame takes the
    // scaling path even when saved positions are wanted.
    const bool asSaved = app && app->UseSavedWindowPositions() && width != 0 && height != 0;
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // The factors stay at 1.0 for a position used as saved, and when the application or main frame
    // that would supply them is absent.
    double sx = 1.0, sy = 1.0;
    if (!asSaved && factors == ScaleBy::Screen && app) {
        sx = app->GetScreenScaleX();
        sy = app->GetScreenScaleY();
    } else if (!asSaved && factors == ScaleBy::MainFrame && main) {
        sx = main->GetScaleX();
        sy = main->GetScaleY();
    }
    using WorkspaceBounds::Scaled;
    frame->MoveWindow(Scaled(left, sx), Scaled(top, sy), Scaled(width, sx), Scaled(height, sy));
}

}  // namespace ViewWorkspace
