// The hyper view's workspace streams: "CHyperView" with the view's
// settings and "Queue" with the expanded objects and the current object.
// Everything read is bounded: texts by their own maxima and the bytes left,
// the queue by a maximum count; a spacing factor that is not a positive
// number is refused together with its slider position; a method named in a
// workspace is taken only when it is one of the view's tree methods.
#include <cmath>
#include <cstring>

#include "CHyperView.h"
#include "CHyperViewDialogBar.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "IStorage.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "ResourceIds.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"
#include "CVeltrixApp.h"

namespace {

// Longest texts RestoreWorkspace accepts, one limit for each kind of text. The writing side does
// not check them, so a limit made smaller than what StoreWorkspace can write makes stored values
// unreadable.
constexpr uint32_t kMaxObjIDText = 64;
constexpr uint32_t kMaxMethodText = 256;
constexpr uint32_t kMaxSearchText = CHyperView::kMaxSearchLength + 1;
constexpr uint32_t kMaxQueue = 100000;

bool WriteDouble(IStream* s, double v)
{
    uint32_t written = 0;
    return s->Write(&v, sizeof v, &written) == 0 && written == sizeof v;
}

bool ReadDouble(IStream* s, double& v)
{
    // The length is checked before anything is read, so a stream with too few bytes left stays
    // where it was and v keeps its value.
    if (streamBytesLeft(s) < sizeof v)
        return false;
    uint32_t read = 0;
    double d = 0;
    if (s->Read(&d, sizeof d, &read) != 0 || read != sizeof d)
        return false;
    v = d;
    return true;
}

// An ObjID text, or length 0 and no bytes for none.
void WriteObjID(IStream* s, const ObjID& id)
{
    // The zero stands where a text would have its length, so ReadObjID can tell the two forms
    // apart from the first four bytes.
    if (id.isNull())
        writeStreamUInt32(s, 0);
    else
        writeStreamText(s, id.asString());
}

// False when nothing could be read; `id` null for a stored "none".
bool ReadObjID(IStream* s, ObjID& id)
{
    uint32_t length = 0;
    if (!readStreamUInt32(s, length))
        return false;
    // Cleared only once a length has been read: a failure before this leaves the caller's id
    // alone, a failure after it leaves the id null.
    id = ObjID();
    if (length == 0)
        return true;
    // Step back so that the text is read with its length, bounded.
    s->Seek(-4, STREAM_SEEK_CUR, nullptr);
    std::string text;
    if (!readStreamText(s, text, kMaxObjIDText))
        return false;
    ObjID parsed;
    // A text that does not parse still counts as read, with a null id, because the stream already
    // stands behind it and the next value can follow.
    if (parsed.set(text.c_str()))
        id = parsed;
    return true;
}

}  // namespace

// The values carry no tags, so their order is the format: RestoreWorkspace must read each stream
// in the order written here. A value added or removed in the middle shifts everything behind it.
BOOL CHyperView::StoreWorkspace(IStorage* storage)
{
    CQELBusyCursor busy(*this);
    if (!CQELFormView::StoreWorkspace(storage))
        return FALSE;
    IStream* settings = ViewWorkspace::OpenForWriting(storage, "CHyperView");
    // Queue is opened only after the settings stream, so when one of the two is missing only the
    // settings stream can need releasing, and it is released without a commit.
    IStream* queue = settings ? ViewWorkspace::OpenForWriting(storage, "Queue") : nullptr;
    if (!settings || !queue) {
        if (settings)
            ViewWorkspace::Release(settings);
        return FALSE;
    }
    WriteObjID(settings, m_root ? m_root->objID() : ObjID());
    writeStreamText(settings, m_methodName);
    writeStreamText(settings, m_nameSearch);
    writeStreamText(settings, m_typeSearch);
    WriteDouble(settings, m_spacing);
    writeStreamInt32(settings, m_sliderPos);
    // The number of filters is not stored; both sides walk m_filters, so a change of its size
    // moves the values that follow.
    for (int f : m_filters)
        writeStreamInt32(settings, f);
    writeStreamInt32(settings, m_showTypeNames);
    writeStreamUInt32(queue, static_cast<uint32_t>(m_expanded.size()));
    for (const ObjID& id : m_expanded)
        writeStreamText(queue, id.asString());
    WriteObjID(queue, m_currentObjID);
    // With a control bar, its present visibility is stored rather than m_hidden: a visible bar
    // gives 0, a hidden one 1.
    CHyperViewDialogBar* bar = m_dockable ? ControlBar() : nullptr;
    writeStreamInt32(settings, (bar ? !bar->IsBarVisible() : m_hidden) ? 1 : 0);
    writeStreamInt32(settings, m_dockable ? 1 : 0);
    ViewWorkspace::CommitAndRelease(queue);
    ViewWorkspace::CommitAndRelease(settings);
    return TRUE;
}

// Both streams are optional, and a value that cannot be read leaves its member as it was. None of
// this changes the result, which is the base class's alone.
BOOL CHyperView::RestoreWorkspace(IStorage* storage)
{
    CQELBusyCursor busy(*this);
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    if (IStream* s = ViewWorkspace::OpenForReading(storage, "CHyperView")) {
        ObjID root;
        // The read comes first in the condition so that the stream moves past the root even when
        // there is no document to show it.
        if (ReadObjID(s, root) && !root.isNull() && doc) {
            CVeltrixApp* app = CVeltrixApp::Instance();
            QELLOBObj* obj = nullptr;
            if (app && app->GetModel()) {
                QELLOBAppLock lock;
                obj = dynamic_cast<QELLOBObj*>(app->GetModel()->findObj(root));
                // The reference is taken while the lock is still held; the handle built below
                // takes it over.
                if (obj)
                    obj->AddRef();
            }
            if (obj) {
                doc->SetViewObj(RPQELLOBObj(obj), this);
                doc->UpdateTitle();
            }
        }
        std::string text;
        if (readStreamText(s, text, kMaxMethodText) && (text == kDescendents || text == kDependencies) && doc)
            doc->SetViewName(text, this);
        if (readStreamText(s, text, kMaxSearchText))
            SetDlgItemText(IDC_HYPER_NAME_SEARCH, text);
        if (readStreamText(s, text, kMaxSearchText))
            SetDlgItemText(IDC_HYPER_TYPE_SEARCH, text);
        double factor = 0;
        int32_t slider = 0;
        // Both values are read before either is judged, which keeps the stream in step. A slider
        // outside its range also refuses the factor, so the pair in use always belongs together.
        const bool gotFactor = ReadDouble(s, factor);
        const bool gotSlider = readStreamInt32(s, slider);
        if (gotFactor && gotSlider && std::isfinite(factor) && factor > 0 && slider >= kSliderMin &&
            slider <= kSliderMax) {
            m_spacing = factor;
            m_sliderPos = slider;
        }
        for (int& f : m_filters) {
            int32_t v = 0;
            if (readStreamInt32(s, v))
                f = v ? 1 : 0;
        }
        int32_t v = 0;
        if (readStreamInt32(s, v))
            m_showTypeNames = v ? 1 : 0;
        if (readStreamInt32(s, v))
            m_hidden = v != 0;
        if (readStreamInt32(s, v))
            m_dockable = v != 0;
        ViewWorkspace::Release(s);
    }
    if (IStream* q = ViewWorkspace::OpenForReading(storage, "Queue")) {
        uint32_t count = 0;
        // An unreadable count is taken as 0, which leaves the list of objects to expand empty.
        if (!readStreamUInt32(q, count))
            count = 0;
        m_reexpand.clear();
        for (uint32_t i = 0; i < count && i < kMaxQueue; ++i) {
            std::string text;
            if (!readStreamText(q, text, kMaxObjIDText) || text.empty())
                break;
            ObjID id;
            // An id that does not parse is left out and the loop goes on, while an unreadable or
            // empty text above ends it.
            if (id.set(text.c_str()))
                m_reexpand.push_back(id);
        }
        ObjID current;
        if (ReadObjID(q, current))
            m_currentObjID = current;
        ViewWorkspace::Release(q);
        // Set whenever the stream could be opened, even with no ids in it. The ids are only
        // collected here; nothing is expanded yet.
        m_reexpandPending = true;
    }
    return CQELFormView::RestoreWorkspace(storage);
}
