/*
 * Runs a view around one hosted control, from ProgID to saved state. Create takes the pending
 * ProgID, OnInitialUpdate lets the view's storage or else its registry key replace it, and
 * LoadControlState then makes the control and hands it text, object, ambient site and saved state
 * in that order. The control reads back through AmbientSite into OnAmbientProperty, while
 * GetCurObj asks it which object it shows. m_controlCreated records the attempt and not its
 * success, so a failed or refused control is not tried again. StoreWorkspace writes what
 * RestoreWorkspace and LoadControlData read.
 */
#include "CActiveXView.h"

#include <QEvent>
#include <QWidget>
#include <vector>

#include "Bstr.h"
#include "CFrameWnd.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CVeltrixApp.h"
#include "CLOBAppX.h"
#include "ControlHost.h"
#include "HostedControlDispatch.h"
#include "IdDispatch.h"
#include "PersistStream.h"
#include "IStorage.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"
#include "StreamIO.h"
#include "StringTable.h"
#include "ViewWorkspace.h"
#include "subStream.h"

IMPLEMENT_DYNCREATE(CActiveXView, CQELView)

namespace {

enum : UINT { IDS_ACTIVEX_CONTROL_NOT_ALLOWED = 61591 };
// CO_E_CLASSSTRING: the id names no class.
constexpr unsigned kClassNotRegistered = 0x800401F3u;

// Null when the global application is missing or of another type; the callers test for that.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

QELString Hex(unsigned code)
{
    // Ten characters and the NUL fit the 16 bytes: 0x800401F3 prints as 0x800401f3.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", code);
    return text;
}

// The view's ambient properties as the control sees them: a counted
// object that knows the view by its window handle, so that a control that
// keeps it after the view has gone reaches nothing.
class AmbientSite final : public IdDispatch {
public:
    explicit AmbientSite(HWND view) : m_view(view) {}
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        // Only the property-get bit is tested, so a call that combines it with the method bit is
        // answered too.
        if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
        auto* view = CWnd::FromHandleAs<CActiveXView>(m_view);
        VariantInit(result);
        // TRUE with an empty variant is still S_OK: the property exists but has no value now.
        // FALSE means that the id is not offered.
        return view && view->OnAmbientProperty(id, result) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }

private:
    HWND m_view;
};

// Null when there is no widget or one of another kind, so callers can use it for a control that
// was never made.
HostedControlDispatch* HostedOf(CActiveXCtl& control)
{
    return dynamic_cast<HostedControlDispatch*>(control.GetWidget());
}

// The control's persistence, with a reference; null for a control without.
ComPtr<IPersistStream> PersistOf(CActiveXCtl& control)
{
    HostedControlDispatch* hosted = HostedOf(control);
    return hosted ? ComPtr<IPersistStream>::Adopt(hosted->ControlPersistStream()) : ComPtr<IPersistStream>();
}

// The variant owns the new BSTR, and whoever receives the variant frees it with VariantClear.
VARIANT Text(const QELString& text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = AnsiToBstr(text);
    return v;
}

}  // namespace

CActiveXView::CActiveXView()
{
    InstallObjectViewHandlers(*this);
    InstallInsertCommands(*this);
}

CActiveXView::~CActiveXView()
{
    // A view whose window went without its destroy handling still lets its
    // site go.
    if (m_ambientSite) m_ambientSite->Release();
}

BOOL CActiveXView::Create(QWidget* parentWidget, UINT nID, CCreateContext* pContext)
{
    // When the base fails, the pending source is left untaken.
    if (!CQELView::Create(parentWidget, nID, pContext)) return FALSE;
    // The source is taken, so that the next view never starts from it.
    if (CVeltrixApp* app = CVeltrixApp::Instance()) m_progID = app->TakePendingViewSource(&m_sourceBuilt);
    return TRUE;
}

void CActiveXView::OnDestroy()
{
    // The control is told to drop the site before the view gives up its reference, and it is
    // destroyed before the base ends the view. Clearing m_ambientSite keeps the destructor from
    // releasing it a second time.
    DestroyOwnedDialogs();
    if (HostedControlDispatch* hosted = HostedOf(m_control)) hosted->SetAmbientSite(nullptr);
    if (m_ambientSite) m_ambientSite->Release();
    m_ambientSite = nullptr;
    if (m_control.GetWidget()) m_control.DestroyWindow();
    CQELView::OnDestroy();
}

// Looks at the length first, then rewinds and lets readStreamText read length and text together.
// "abc" is stored as length 4 and four bytes, and is accepted because 3 + 1 equals 4. Once the
// length has been read, a refusal puts the stream back at the start of the text.
bool CActiveXView::ReadCountedText(IStream* stream, QELString& text, uint32_t maxLength)
{
    if (!stream) return false;
    std::string read;
    uint64_t start = 0;
    if (FAILED(stream->Seek(0, STREAM_SEEK_CUR, &start))) return false;
    uint32_t length = 0;
    if (!readStreamUInt32(stream, length)) return false;
    // The length counts the terminator: it is at least one, and the text
    // ends exactly at it.
    const bool fits = length >= 1 && length <= maxLength && length <= streamBytesLeft(stream);
    stream->Seek(static_cast<int64_t>(start), STREAM_SEEK_SET, nullptr);
    // A text that comes back shorter than its length says, for instance cut at an earlier NUL,
    // fails the size comparison.
    if (!fits || !readStreamText(stream, read, maxLength) || read.size() + 1 != length) {
        stream->Seek(static_cast<int64_t>(start), STREAM_SEEK_SET, nullptr);
        return false;
    }
    text = read;
    return true;
}

bool CActiveXView::TakeProgID(const QELString& progID)
{
    // On refusal m_progID keeps its former value, which is why the flag below, and not an empty
    // ProgID, is what stops LoadControlState from making a control.
    if (CActiveXCtl::IsAllowed(progID)) {
        m_progID = progID;
        return true;
    }
    CVeltrixApp::Log(3, __LINE__, "CActiveXView: the control " + progID.substr(0, 64) + " is not allowed; refused.");
    // Nothing is hosted in its place, and no second message follows.
    m_controlCreated = true;
    MessageBox(FormatStringV(IDS_ACTIVEX_CONTROL_NOT_ALLOWED, progID.substr(0, 64).c_str()), QELString(), MB_ICONERROR);
    return false;
}

// ------------------------------------------------------------ creation

void CActiveXView::OnInitialUpdate()
{
    {
        // The inner block ends the busy cursor before the control is made, so it is gone when
        // LoadControlState shows an error.
        CQELBusyCursor busy(BusyCounter());
        auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
        if (doc) {
            // The storage wins over the registry key. Their results are not needed here: a refused
            // ProgID has already set m_controlCreated.
            if (IStorage* storage = doc->GetViewStorage(this)) {
                RestoreWorkspace(storage);
            } else if (QELRegKey* key = doc->GetViewRegKey(this); key && key->isValid()) {
                RestoreFromRegistry(*key);
            }
            // An object found through the registry's ObjID stays; the document's object only fills
            // the gap.
            if (!GetViewObject()) SetViewObject(doc->GetViewObj(this).get());
        }
        CQELView::OnInitialUpdate();
    }
    if (QWidget* w = GetWidget()) {
        const QRect client = w->rect();
        LoadControlState(&client);
    }
}

// TRUE from a later call says only that the attempt was made: after a failure or a refusal there
// is no widget to place.
BOOL CActiveXView::LoadControlState(const QRect* rect)
{
    const QRect place = rect ? *rect : QRect();
    if (m_controlCreated) {
        if (QWidget* w = m_control.GetWidget()) {
            w->setGeometry(place);
            w->update();
        }
        return TRUE;
    }
    // Set before the creation, so that a call arriving while the control is being made, or after
    // it failed, does not start another.
    m_controlCreated = true;
    if (!m_control.CreateControl(m_progID, this, 0)) {
        QELString text = "Could not create control with id \"" + m_progID + "\"";
        // The second line is added only for an unregistered ProgID; other failures show the id
        // alone.
        if (!ControlHost::IsRegistered(m_progID)) text += "\nControl not registered. Error=" + Hex(kClassNotRegistered);
        MessageBox(text, "ActiveX Control Creation Error", MB_ICONERROR);
        return FALSE;
    }
    if (QWidget* w = m_control.GetWidget()) w->setGeometry(place);

    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    m_additionalInfo = doc ? doc->GetViewName(this) : QELString();
    if (!m_additionalInfo.empty()) SetAdditionalInfo(m_additionalInfo);
    // This also looks up the "CurrentObject" id, so a view that has no object yet gets no answer
    // from GetControlObject until SetCurrentObject is called.
    if (QELLOBObj* obj = GetViewObject()) SetCurrentObject(obj);
    if (HostedControlDispatch* hosted = HostedOf(m_control)) {
        // One site serves the view for its whole life; it holds the window handle, so the window
        // must exist by now.
        if (!m_ambientSite) m_ambientSite = new AmbientSite(GetSafeHwnd());
        hosted->SetAmbientSite(m_ambientSite);
    }

    IStorage* storage = doc ? doc->GetViewStorage(this) : nullptr;
    QELRegKey* key = doc ? doc->GetViewRegKey(this) : nullptr;
    // Without storage or a valid key there is no saved state to load. A control titled "A" in a
    // document titled "B" gives "A - B"; a restored view does not have its title changed here.
    if (!storage && !(key && key->isValid())) {
        // A new view: the control may name it.
        QELString title;
        if (doc && GetTitle(title)) doc->SetTitle(title + " - " + doc->GetTitle());
        return TRUE;
    }
    LoadControlData(storage, key);
    return TRUE;
}

// Needs a storage or a key that is not null, since the key is read without a test when the storage
// is null; LoadControlState checks this before the call.
void CActiveXView::LoadControlData(IStorage* storage, QELRegKey* key)
{
    // The control's state: "Data" of the view's storage, else the element
    // named after the view's key in the open workspace.
    IStorage* holder = storage;
    QELString element = "Data";
    if (!holder) {
        CVeltrixApp* app = CVeltrixApp::Instance();
        holder = app ? app->GetWorkspaceStorage() : nullptr;
        const QELString& path = key->path();
        // The part after the last backslash: "Views\View3" gives "View3", a path without a
        // backslash is used whole, and one ending in a backslash gives an empty name, which loads
        // nothing.
        element = path.substr(path.rfind('\\') == QELString::npos ? 0 : path.rfind('\\') + 1);
        if (!holder || element.empty()) return;
    }
    ComPtr<IPersistStream> persist = PersistOf(m_control);
    if (!persist) return;
    IStream* stream = nullptr;
    const HRESULT opened = holder->OpenStream(element.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &stream);
    if (opened == STG_E_FILENOTFOUND) return;  // a control saved before it had state
    if (FAILED(opened) || !stream) {
        MessageBox("Could not open stream for view data. Error=" + Hex(static_cast<unsigned>(opened)), QELString(),
                   MB_ICONERROR);
        return;
    }
    const HRESULT loaded = persist->Load(stream);
    // Released before the result is looked at, so that success and failure both let the stream go.
    stream->Release();
    if (FAILED(loaded))
        MessageBox("IPersistStream::Load failed for view data. Error=" + Hex(static_cast<unsigned>(loaded)), QELString(),
                   MB_ICONERROR);
}

// For an id it offers, the answer is TRUE even when there is no object, and the value then stays
// empty; only other ids give FALSE.
BOOL CActiveXView::OnAmbientProperty(DISPID id, VARIANT* value)
{
    if (!value) return FALSE;
    VariantInit(value);
    // The control may ask before the view has an object, so the document is tried once more.
    if (!GetViewObject())
        if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument())) SetViewObject(doc->GetViewObj(this).get());
    QELLOBObj* obj = GetViewObject();
    switch (id) {
    case kAmbientModel: {
        IDispatch* model = &CLOBAppX::Instance();
        // The variant carries its own reference, which VariantClear on the control's side gives
        // back. Without AddRef that release would take one that belongs to someone else.
        model->AddRef();
        value->vt = VT_DISPATCH;
        value->pdispVal = model;
        return TRUE;
    }
    case kAmbientObject: {
        // A new automation object has no reference yet: the variant takes
        // the first, which the control releases with the variant.
        IDispatch* dispatch = obj ? obj->toDispatch() : nullptr;
        if (dispatch) {
            dispatch->AddRef();
            value->vt = VT_DISPATCH;
            value->pdispVal = dispatch;
        }
        return TRUE;
    }
    case kAmbientFullName:
    case kAmbientName:
    case kAmbientObjID:
    case kAmbientObjType:
    case kAmbientObjNumber: {
        if (!obj) return TRUE;
        QELString text;
        uint32_t number = 0;
        {
            // The lock covers only the reading of the model. Text and number are copied out, and
            // the variant is built after the lock has gone.
            QELLOBAppLock lock;
            const ObjID objID = obj->objID();
            number = objID.objNum();
            if (id == kAmbientFullName) text = obj->fullName();
            if (id == kAmbientName) text = obj->name();
            if (id == kAmbientObjID) text = objID.asString();
            if (id == kAmbientObjType) {
                const ObjType* type = obj->objType();
                text = type ? type->asString() : QELString();
            }
        }
        if (id == kAmbientObjNumber) {
            value->vt = VT_I4;
            value->lVal = static_cast<int32_t>(number);
        } else {
            *value = Text(text);
        }
        return TRUE;
    }
    default:
        // The console itself (kAmbientApplication) has no automation object.
        return FALSE;
    }
}

// ------------------------------------------------------------ the control's properties

BOOL CActiveXView::SetAdditionalInfo(const QELString& text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = AnsiToBstr(text);
    const BOOL put = m_control.PutProperty("AdditionalInfo", value);
    // Frees the BSTR whether or not the control took the property.
    VariantClear(&value);
    return put;
}

// Does two things: remembers the id of "CurrentObject" for GetControlObject, then passes the
// object on through PutObject. A control without that property still gets the object, and
// m_currentObjectId keeps its former value.
BOOL CActiveXView::SetCurrentObject(QELLOBObj* obj)
{
    if (ComPtr<IDispatch> d = m_control.GetControlDispatch()) {
        // GetIDsOfNames takes pointers to writable text, hence the local copy.
        std::u16string name = AnsiToWide("CurrentObject");
        LPOLESTR names[] = {name.data()};
        DISPID id = DISPID_UNKNOWN;
        if (d->GetIDsOfNames(IID_NULL, names, 1, 9, &id) == S_OK) m_currentObjectId = id;
    }
    return m_control.PutObject(obj);
}

BOOL CActiveXView::GetTitle(QELString& title) { return m_control.GetProperty("Title", title); }

QELLOBObj* CActiveXView::GetControlObject()
{
    // The starting value -1 means that no id was found; other negative ids are turned away as
    // well.
    if (!m_controlCreated || m_currentObjectId < 0) return nullptr;
    ComPtr<IDispatch> d = m_control.GetControlDispatch();
    if (!d) return nullptr;
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    QELString text;
    const bool read = d->Invoke(m_currentObjectId, IID_NULL, 9, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                                nullptr) == S_OK &&
                      result.vt == VT_BSTR;
    // The text is copied before VariantClear frees the BSTR. A null BSTR is a valid empty string,
    // so it counts as read.
    if (read && result.bstrVal) text = BstrToAnsi(result.bstrVal);
    VariantClear(&result);
    if (!read) return nullptr;
    const ObjID id = CActiveXCtl::ParseObjectText(text);
    QELLOBApp* model = Model();
    if (id.isNull() || !model) return nullptr;
    QELLOBAppLock lock;
    // Null when the id is unknown to the model or names an object that is not a QELLOBObj.
    return dynamic_cast<QELLOBObj*>(model->findObj(id));
}

// ------------------------------------------------------------ object view

QELLOBObj* CActiveXView::GetCurObj(ObjType** ppType, LPARAM)
{
    // The control's own answer is used and not GetViewObject, because the control may show another
    // object than the one it was opened with.
    QELLOBObj* obj = GetControlObject();
    // The type is looked up only for a caller whose slot is empty; a type already there is kept.
    if (obj && ppType && !*ppType) {
        if (QELLOBApp* model = Model()) {
            QELLOBAppLock lock;
            *ppType = model->findObjType(obj->objTypeID().id());
        }
    }
    return obj;
}

ObjType* CActiveXView::GetCurObjType(int index, const ObjTypeID* typeID)
{
    QELLOBApp* model = Model();
    if (!model) return nullptr;
    // An index other than -1 decides first, then the type id, and last the type of the object that
    // the control shows.
    if (index != -1) {
        QELLOBAppLock lock;
        return const_cast<ObjType*>(model->findObjTypeAt(static_cast<unsigned>(index)));
    }
    if (typeID) {
        QELLOBAppLock lock;
        return model->findObjType(typeID->id());
    }
    // Must start as null, or GetCurObj would not fill it.
    ObjType* type = nullptr;
    GetCurObj(&type, 0);
    return type;
}

// ------------------------------------------------------------ size

bool CActiveXView::FilterEvent(QObject* watched, QEvent* event)
{
    // The control follows the client area through ControlRect, which a derived view can narrow.
    // The event still goes on to the base, whose result is returned.
    if (watched == GetWidget() && event->type() == QEvent::Resize && m_controlCreated) {
        if (QWidget* w = m_control.GetWidget()) {
            w->setGeometry(ControlRect(GetWidget()->rect()));
            w->update();
        }
    }
    return CQELView::FilterEvent(watched, event);
}

// ------------------------------------------------------------ workspace

BOOL CActiveXView::RestoreWorkspace(IStorage* storage)
{
    CQELBusyCursor busy(BusyCounter());
    // The base restores its part first, and its result does not stop the ProgID from being read.
    CQELView::RestoreWorkspace(storage);
    if (!storage) return FALSE;
    IStream* stream = ViewWorkspace::OpenForReading(storage, "CActiveXView");
    if (!stream) return FALSE;
    QELString progID;
    const bool read = ReadCountedText(stream, progID, kMaxProgIDLength);
    stream->Release();
    return read && TakeProgID(progID);
}

// Writes the ProgID before the control's state. A control without persistence, or none at all, is
// a success once the ProgID is stored.
BOOL CActiveXView::StoreWorkspace(IStorage* storage)
{
    CQELBusyCursor busy(BusyCounter());
    CQELView::StoreWorkspace(storage);
    IStream* stream = ViewWorkspace::OpenForWriting(storage, "CActiveXView");
    if (!stream) return FALSE;
    const bool written = writeStreamText(stream, m_progID);
    // Runs after a failed write too, since it is also what releases the stream.
    ViewWorkspace::CommitAndRelease(stream);
    if (!written) return FALSE;
    ComPtr<IPersistStream> persist = PersistOf(m_control);
    if (!persist) return TRUE;
    IStream* data = subStream(storage, "Data", 1);
    if (!data) return FALSE;
    // Drops the earlier state: 100 new bytes over 300 old ones would otherwise leave 200 stale
    // bytes behind.
    data->SetSize(0);
    // TRUE asks the control to clear its dirty flag after saving.
    const HRESULT saved = persist->Save(data, TRUE);
    if (FAILED(saved)) {
        // Released without the commit that a successful save gets.
        data->Release();
        MessageBox("IPersistStream::Save failed for view. Error=" + Hex(static_cast<unsigned>(saved)), QELString(),
                   MB_ICONERROR);
        return FALSE;
    }
    ViewWorkspace::CommitAndRelease(data);
    return TRUE;
}

BOOL CActiveXView::RestoreFromRegistry(const QELRegKey& key)
{
    CQELBusyCursor busy(BusyCounter());
    if (!key.isValid()) return TRUE;
    QELString text;
    if (key.GetValue("ObjID", text)) {
        ObjID id;
        QELLOBObj* obj = nullptr;
        if (QELLOBApp* model = Model(); model && text.size() <= kMaxProgIDLength && id.set(text.c_str())) {
            QELLOBAppLock lock;
            obj = dynamic_cast<QELLOBObj*>(model->findObj(id));
        }
        // An ObjID that is too long, malformed or unknown sets null here, and OnInitialUpdate then
        // falls back to the document's object.
        SetViewObject(obj);
    }
    // The limit counts the NUL, as in ReadCountedText, so at most 255 characters pass.
    if (key.GetValue("Clsid", text) && text.size() < kMaxProgIDLength) TakeProgID(text);
    QELString viewName;
    key.GetValue("ViewName", viewName);
    ViewWorkspace::SetDocumentTitle(this, viewName);
    CFrameWnd* frame = GetParentFrame();
    if (!frame) return FALSE;
    QELRegKey position(key, "Position");
    if (position.isValid()) {
        unsigned long iconic = 0, zoomed = 0;
        long x = 0, y = 0, cx = 0, cy = 0;
        CVeltrixApp* app = CVeltrixApp::Instance();
        // Minimised comes before maximised, and both before the saved rectangle. The rectangle
        // needs the application's setting, all four values and a width and height other than zero;
        // otherwise the frame stays where it is.
        if (position.GetValue("IsIconic", iconic) && iconic) {
            frame->ShowWindow(SW_SHOWMINIMIZED);
        } else if (position.GetValue("IsZoomed", zoomed) && zoomed) {
            frame->ShowWindow(SW_SHOWMAXIMIZED);
        } else if (app && app->UseSavedWindowPositions() && position.GetValue("x", x) && position.GetValue("y", y) &&
                   position.GetValue("cx", cx) && position.GetValue("cy", cy) && cx && cy) {
            frame->MoveWindow(static_cast<int>(x), static_cast<int>(y), static_cast<int>(cx), static_cast<int>(cy));
        }
    }
    return TRUE;
}
