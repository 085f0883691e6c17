// The method-result view's settings: read from the registry when a view
// opens without a workspace, written into and read from the view's
// workspace storage. Every number read is checked against its range before
// it is used; a value out of range leaves the setting as it was (the
// interval is brought into its range instead).
#include <strings.h>

#include <algorithm>

#include "CountedRef.h"
#include "CFrameWnd.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CQELMethodListCtrl.h"
#include "CQELMethodView.h"
#include "CVeltrixApp.h"
#include "ExpandedChoice.h"
#include "IStorage.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"

namespace {

constexpr const char* kStreamName = "CQELMethodView";
// The longest ObjID text a view keeps (ten hexadecimal digits and a zero);
// anything longer is not an object id.
constexpr uint32_t kMaxObjIDText = 64;

// Looks the object up, makes it the document's object of the view and
// updates the title; the view holds it.
void AdoptViewObject(CQELMethodView& view, const ObjID& id)
{
    if (id.isNull()) return;
    auto* doc = dynamic_cast<CQELDocument*>(view.GetDocument());
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!doc || !model) return;
    const RPQELLOBObj obj = HeldObj(*model, id);
    if (!obj) return;
    view.SetViewObject(obj);
    doc->SetViewObj(obj, &view);
    doc->UpdateTitle();
}

bool ValidViewType(unsigned long type) { return type <= 3; }

}  // namespace

BOOL CQELMethodView::RestoreFromRegistry(QELRegKey& key, long)
{
    CQELBusyCursor busy(*this);
    if (!key.isValid()) return TRUE;
    CFrameWnd* frame = GetParentFrame();
    if (!frame) return FALSE;
    QELRegKey position(key, "Position", 0);
    if (position.isValid()) {
        ViewWorkspace::Position p{};
        unsigned long v = 0;
        const char* names[] = {"x", "y", "cx", "cy"};
        bool all = true;
        for (int i = 0; i < 4; ++i) {
            v = 0;
            const bool has = position.GetValue(names[i], v);
            all = all && has;
            // A place beyond any screen is no place.
            p[static_cast<size_t>(i)] = has && v <= 100000 ? static_cast<int32_t>(v) : 0;
        }
        v = 0;
        p[4] = position.GetValue("IsIconic", v) && v != 0;
        v = 0;
        p[5] = position.GetValue("IsZoomed", v) && v != 0;
        if (!all && !p[4] && !p[5]) {
            // Placed by the screen factors whenever a value is missing.
            CVeltrixApp* app = CVeltrixApp::Instance();
            const int saved = app ? app->UseSavedWindowPositions() : 0;
            if (app) app->SetUseSavedWindowPositions(0);
            ViewWorkspace::PlaceFrame(frame, p, ViewWorkspace::ScaleBy::Screen);
            if (app) app->SetUseSavedWindowPositions(saved);
        } else {
            ViewWorkspace::PlaceFrame(frame, p, ViewWorkspace::ScaleBy::Screen);
        }
    }
    unsigned long type = 0;
    if (key.GetValue("ViewType", type) && ValidViewType(type)) m_dwViewType = type;
    // The view class's own key is shared by every view of the class: an
    // object named there would turn them all to it. Only a key of this view
    // (the document's) names the view's object.
    const bool shared =
        key.root() == m_pRegKey->root() && strcasecmp(key.path().c_str(), m_pRegKey->path().c_str()) == 0;
    QELString text;
    if (!shared && key.GetValue("ObjID", text) && text.size() < kMaxObjIDText) {
        ObjID id;
        if (id.set(text.c_str())) {
            m_viewObjID = id;
            AdoptViewObject(*this, id);
        }
    }
    QELRegKey filter(key, "Filter", 0);
    if (filter.isValid()) {
        unsigned long v = 0;
        if (filter.GetValue("Expanded", v)) {
            m_bExpanded = v == 1;
            ExpandedChoice::MarkChosen(GetWidget());
        }
        if (filter.GetValue("RefreshInterval", v))
            m_nRefreshInterval = static_cast<int>(std::min<unsigned long>(v, kMaxInterval));
    }
    if (CQELMethodListCtrl* list = GetListCtrl()) {
        list->RestoreWorkspace(key, 0);
        if (list->GetWidget()) list->SetViewType(static_cast<int>(m_dwViewType));
    }
    SetExpanded(m_bExpanded);
    return TRUE;
}

BOOL CQELMethodView::StoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CQELFormView::StoreWorkspace(pStorage);
    UpdateData(TRUE);
    IStream* stream = ViewWorkspace::OpenForWriting(pStorage, kStreamName);
    if (!stream) return FALSE;
    ObjID id = m_viewObjID;
    if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument())) id = doc->GetViewObjID(this);
    writeStreamText(stream, id.asString());
    writeStreamUInt32(stream, m_dwViewType);
    writeStreamUInt32(stream, m_bExpanded ? 1 : 0);
    writeStreamUInt32(stream, static_cast<uint32_t>(m_nRefreshInterval));
    if (CQELMethodListCtrl* list = GetListCtrl()) list->StoreWorkspace(pStorage);
    ViewWorkspace::CommitAndRelease(stream);
    return TRUE;
}

BOOL CQELMethodView::RestoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CQELFormView::RestoreWorkspace(pStorage);
    IStream* stream = ViewWorkspace::OpenForReading(pStorage, kStreamName);
    if (!stream) return FALSE;
    struct Release {
        IStream* s;
        ~Release() { ViewWorkspace::Release(s); }
    } release{stream};
    // A stream that ends early restores nothing further.
    std::string text;
    if (!readStreamText(stream, text, kMaxObjIDText)) return TRUE;
    ObjID id;
    if (!text.empty() && id.set(text.c_str())) m_viewObjID = id;
    uint32_t type = 0;
    if (!readStreamUInt32(stream, type)) return TRUE;
    if (ValidViewType(type)) m_dwViewType = type;
    AdoptViewObject(*this, id);
    uint32_t expanded = 0, interval = 0;
    if (readStreamUInt32(stream, expanded)) {
        m_bExpanded = expanded == 1;
        ExpandedChoice::MarkChosen(GetWidget());
    }
    if (readStreamUInt32(stream, interval))
        m_nRefreshInterval = static_cast<int>(std::min<uint32_t>(interval, kMaxInterval));
    if (CQELMethodListCtrl* list = GetListCtrl()) {
        list->RestoreWorkspace(pStorage);
        if (list->GetWidget()) list->SetViewType(static_cast<int>(m_dwViewType));
    }
    SetExpanded(m_bExpanded);
    return TRUE;
}

// ---------------------------------------------------------------- enumeration combos

void CQELMethodView::StoreComboSelection(CQELMetaDataCB& combo, IStorage* pStorage, const char* name)
{
    if (!name) return;
    const EnumValueRow* value = nullptr;
    if (!combo.GetCurItem(value) || !value) return;
    IStream* stream = ViewWorkspace::OpenForWriting(pStorage, name);
    if (!stream) return;
    writeStreamUInt32(stream, static_cast<uint32_t>(value->enumID));
    writeStreamUInt32(stream, static_cast<uint32_t>(value->value));
    ViewWorkspace::CommitAndRelease(stream);
}

namespace {
// Selects the combo's item of that enumeration value; an unknown one
// changes nothing.
void SelectEnumValue(CQELMetaDataCB& combo, uint32_t enumId, uint32_t value)
{
    if (!g_theQELAbstractApp) return;
    const EnumValueRow* row = nullptr;
    {
        QELLOBAppLock lock;
        const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
        if (!meta.enumeration(static_cast<int32_t>(enumId))) return;
        row = meta.enumValue(static_cast<int32_t>(enumId), static_cast<int32_t>(value));
    }
    if (row) combo.SelectItem(*row);
}
}  // namespace

void CQELMethodView::RestoreComboSelection(CQELMetaDataCB& combo, IStorage* pStorage, const char* name)
{
    if (!name) return;
    IStream* stream = ViewWorkspace::OpenForReading(pStorage, name);
    if (!stream) return;
    uint32_t enumId = 0, value = 0;
    const bool ok = readStreamUInt32(stream, enumId) && readStreamUInt32(stream, value);
    ViewWorkspace::Release(stream);
    if (ok) SelectEnumValue(combo, enumId, value);
}

void CQELMethodView::RestoreComboSelectionFromRegistry(CQELMetaDataCB& combo, QELRegKey& key, const char* name)
{
    if (!name || !key.isValid()) return;
    unsigned long enumId = 0, value = 0;
    if (key.GetValue(QELString(name) + "_eid", enumId) && key.GetValue(QELString(name) + "_value", value))
        SelectEnumValue(combo, static_cast<uint32_t>(enumId), static_cast<uint32_t>(value));
}
