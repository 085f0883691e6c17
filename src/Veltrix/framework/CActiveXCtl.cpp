/*
 * Hosts a control inside a window and talks to it through its automation interface. CreateControl
 * checks the id against the allowed ones before anything is created, attaches the widget and then
 * subscribes an EventSink, which turns control events into messages to the parent. Property and
 * method calls fetch the dispatch interface afresh, resolve a name to its id and invoke it. The
 * subscription is held as a connection point plus a cookie, and is ended when the window is
 * destroyed. The static helpers convert between model objects and the text or interface a control
 * uses for them.
 */
#include "CActiveXCtl.h"

#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <set>
#include <strings.h>

#include "Bstr.h"
#include "CVeltrixApp.h"
#include "ControlHost.h"
#include "HostedControlDispatch.h"
#include "HostedControlEvents.h"
#include "IdDispatch.h"
#include "ILOBObjX.h"
#include "ComPtr.h"
#include "QELAbstractApp.h"
#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "QELRegKey.h"
#include "WindowMessages.h"

IMPLEMENT_DYNCREATE(CActiveXCtl, CWnd)

namespace {

// Ids that differ only in letter case are one entry in the set, so a lookup matches whatever the
// spelling.
struct CaseLess {
    bool operator()(const QELString& a, const QELString& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// Being local statics, the mutex and the set are built on first use, so AllowBuiltIn can be called
// from another file's static initializer.
std::mutex& BuiltInMutex()
{
    static std::mutex m;
    return m;
}
std::set<QELString, CaseLess>& BuiltIns()
{
    static std::set<QELString, CaseLess> ids;
    return ids;
}

// Automation requires the new value of a property put to be a named argument with the id
// DISPID_PROPERTYPUT. The VARIANT is copied bitwise, so the caller still owns its contents and
// clears them.
HRESULT Put(IDispatch* d, DISPID id, const VARIANT& value)
{
    VARIANT arg = value;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&arg, &named, 1, 1};
    return d->Invoke(id, IID_NULL, 9, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

DISPID IdOf(IDispatch* d, const char* name)
{
    std::u16string wide = AnsiToWide(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    return d->GetIDsOfNames(IID_NULL, names, 1, 9, &id) == S_OK ? id : DISPID_UNKNOWN;
}

const UINT QELM_ATTRSCHANGED = RegisterWindowMessage("QELM_ATTRSCHANGED");
const UINT QELM_OPENVIEW_MSG = RegisterWindowMessage("QELM_OPENVIEW");

// The host's end of a control's events: each event becomes a message to the
// window that holds the control, known by its handle (a window that is gone
// gets nothing).
class EventSink final : public IdDispatch {
public:
    // The sink keeps a window handle rather than a CWnd pointer, so it can outlive the window
    // object without dangling.
    explicit EventSink(HWND target) : IdDispatch(HostedControlEvents::iid), m_target(target) {}
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        switch (id) {
        case HostedControlEvents::DISPID_ATTRSCHANGED:
            ::SendMessage(m_target, QELM_ATTRSCHANGED, 0, 1);
            return S_OK;
        case HostedControlEvents::DISPID_OPENVIEW: {
            if (!params || params->cArgs != 1 || params->rgvarg[0].vt != VT_BSTR) return DISP_E_BADPARAMCOUNT;
            const QELString text = params->rgvarg[0].bstrVal ? BstrToAnsi(params->rgvarg[0].bstrVal) : QELString();
            // SendMessage returns only after the window has handled the message, so this pointer
            // to local text stays valid that long; a receiver that needs the text later must copy
            // it.
            const char* chars = text.c_str();
            ::SendMessage(m_target, QELM_OPENVIEW_MSG, 0, reinterpret_cast<LPARAM>(&chars));
            return S_OK;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    HWND m_target;
};

}  // namespace

// Virtual calls made here still reach this class's OnDestroy; once CWnd's own destructor runs they
// would not, and the event subscription would be left open.
CActiveXCtl::~CActiveXCtl()
{
    if (GetWidget()) DestroyWindow();
}

void CActiveXCtl::AllowBuiltIn(const QELString& progId)
{
    std::lock_guard<std::mutex> lock(BuiltInMutex());
    BuiltIns().insert(progId);
}

// Built-in ids are accepted first, and the lock is released before the registry is read. A missing
// key, a missing value and a value of 0 all refuse the id.
bool CActiveXCtl::IsAllowed(const QELString& progId)
{
    if (progId.empty()) return false;
    {
        std::lock_guard<std::mutex> lock(BuiltInMutex());
        if (BuiltIns().count(progId)) return true;
    }
    QELRegKey list(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kProductKey) + "\\" + kAllowListKey);
    unsigned long allowed = 0;
    return list.isValid() && list.GetValue(progId, allowed) && allowed != 0;
}

BOOL CActiveXCtl::CreateControl(const QELString& progId, CWnd* parent, UINT id)
{
    if (!IsAllowed(progId)) {
        CVeltrixApp::Log(2, __LINE__, "CActiveXCtl::CreateControl: " + progId + " is not an allowed control; refused.");
        return FALSE;
    }
    QWidget* widget = ControlHost::Create(progId, parent ? parent->GetWidget() : nullptr);
    if (!widget) return FALSE;
    // Until Attach succeeds the widget belongs to this function, which therefore deletes it on
    // failure.
    if (!Attach(widget, true)) {
        delete widget;
        return FALSE;
    }
    SetDlgCtrlID(static_cast<int>(id));
    widget->show();
    // A control without events is still a success: ConnectEvents reports nothing back.
    ConnectEvents(parent);
    return TRUE;
}

// Asks the control for its connection points, finds the one for HostedControlEvents and registers
// a sink aimed at the parent. Without a parent there is no window to tell, so nothing is
// connected.
void CActiveXCtl::ConnectEvents(CWnd* parent)
{
    auto* source = dynamic_cast<HostedControlDispatch*>(GetWidget());
    ComPtr<IConnectionPointContainer> container =
        source ? ComPtr<IConnectionPointContainer>::Adopt(source->ControlEvents()) : ComPtr<IConnectionPointContainer>();
    if (!container || !parent) return;
    IConnectionPoint* point = nullptr;
    if (container->FindConnectionPoint(HostedControlEvents::iid, &point) != S_OK || !point) return;
    m_events = ComPtr<IConnectionPoint>::Adopt(point);
    auto* sink = new EventSink(parent->GetSafeHwnd());
    if (m_events->Advise(sink, &m_cookie) != S_OK) {
        // Clearing both members leaves DisconnectEvents nothing to undo after a failed Advise.
        m_events = nullptr;
        m_cookie = 0;
    }
    sink->Release();  // the connection point holds it now
}

// The members are reset afterwards, so a second call does nothing.
void CActiveXCtl::DisconnectEvents()
{
    if (m_events && m_cookie) m_events->Unadvise(m_cookie);
    m_events = nullptr;
    m_cookie = 0;
}

void CActiveXCtl::OnDestroy()
{
    // The subscription ends before the base class handles the destruction, while the control is
    // still there to be told.
    DisconnectEvents();
    CWnd::OnDestroy();
}

ComPtr<IDispatch> CActiveXCtl::GetControlDispatch() const
{
    auto* source = dynamic_cast<HostedControlDispatch*>(GetWidget());
    return source ? ComPtr<IDispatch>::Adopt(source->ControlDispatch()) : ComPtr<IDispatch>();
}

BOOL CActiveXCtl::PutProperty(const char* name, const VARIANT& value)
{
    ComPtr<IDispatch> d = GetControlDispatch();
    if (!d) return FALSE;
    const DISPID id = IdOf(d.get(), name);
    return id != DISPID_UNKNOWN && Put(d.get(), id, value) == S_OK;
}

BOOL CActiveXCtl::PutDefault(const VARIANT& value)
{
    ComPtr<IDispatch> d = GetControlDispatch();
    return d && Put(d.get(), DISPID_VALUE, value) == S_OK;
}

// The caller can tell the failures apart: `why` stays empty when there is no dispatch interface or
// no such method, and is filled when the call itself fails.
BOOL CActiveXCtl::CallMethod(const char* name, QELString* why)
{
    if (why) why->clear();
    ComPtr<IDispatch> d = GetControlDispatch();
    if (!d) return FALSE;
    const DISPID id = IdOf(d.get(), name);
    if (id == DISPID_UNKNOWN) return FALSE;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXCEPINFO info{};
    const HRESULT hr = d->Invoke(id, IID_NULL, 9, DISPATCH_METHOD, &none, nullptr, &info, nullptr);
    QELString description = info.bstrDescription ? BstrToAnsi(info.bstrDescription) : QELString();
    // The caller of Invoke owns the three strings in EXCEPINFO, so they are freed on success and
    // failure alike; SysFreeString accepts null.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    if (hr == S_OK) return TRUE;
    if (why) {
        char code[16];
        std::snprintf(code, sizeof code, "%08x", static_cast<unsigned>(hr));
        *why = description.empty() ? "error 0x" + QELString(code) : description;
    }
    return FALSE;
}

BOOL CActiveXCtl::PutObject(QELLOBObj* obj)
{
    // A new automation object has no reference yet: the variant takes the
    // first and releases it, so the object goes unless the control kept it.
    IDispatch* dispatch = obj ? obj->toDispatch() : nullptr;
    if (!dispatch) return FALSE;
    dispatch->AddRef();
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DISPATCH;
    value.pdispVal = dispatch;
    const BOOL put = PutDefault(value);
    VariantClear(&value);
    return put;
}

BOOL CActiveXCtl::GetProperty(const char* name, QELString& text)
{
    ComPtr<IDispatch> d = GetControlDispatch();
    if (!d) return FALSE;
    const DISPID id = IdOf(d.get(), name);
    if (id == DISPID_UNKNOWN) return FALSE;
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // A successful get of another type, such as a number, counts as failure and leaves `text`
    // unchanged; the result is cleared in either case.
    const bool ok = d->Invoke(id, IID_NULL, 9, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr) == S_OK &&
                    result.vt == VT_BSTR;
    if (ok) text = result.bstrVal ? BstrToAnsi(result.bstrVal) : QELString();
    VariantClear(&result);
    return ok;
}

// For "ABC, 42" the comma is at 3, the code is "ABC", one blank is skipped and "42" is the number.
// A second blank would fail the digit test.
ObjID CActiveXCtl::ParseObjectText(const QELString& text)
{
    const auto comma = text.find(',');
    if (comma == QELString::npos || comma == 0) return ObjID();
    const QELString code = text.substr(0, comma);
    size_t at = comma + 1;
    if (at < text.size() && text[at] == ' ') ++at;
    const QELString digits = text.substr(at);
    // Ten digits are enough for 4294967295, the largest object number, and too few to overflow
    // stoull. A ten-digit value above it, such as 9999999999, is caught by the range check below.
    if (digits.empty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return ObjID();
    const unsigned long long number = std::stoull(digits);
    if (number > 0xFFFFFFFFull) return ObjID();
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    const ObjClassRow* cls = model ? model->objClass(code.c_str()) : nullptr;
    if (!cls) return ObjID();
    return ObjID(static_cast<uint32_t>(number), cls->cno);
}

// The interface is only asked for a class code and number, and the pointer returned is the model's
// own object, never one taken from the control.
QELLOBObj* CActiveXCtl::ObjectOfDispatch(const VARIANT& value)
{
    if (value.vt != VT_DISPATCH || !value.pdispVal) return nullptr;
    ILOBObjX* object = nullptr;
    if (value.pdispVal->QueryInterface(ILOBObjX::iid, reinterpret_cast<void**>(&object)) != S_OK || !object)
        return nullptr;
    // QueryInterface has already added a reference; Adopt takes it over, so every return below
    // releases it.
    ComPtr<ILOBObjX> held = ComPtr<ILOBObjX>::Adopt(object);
    BSTR code = nullptr;
    LONG number = 0;
    const bool read = held->get_ClassName(&code) == S_OK && held->get_Number(&number) == S_OK;
    const QELString cid = code ? BstrToAnsi(code) : QELString();
    SysFreeString(code);
    // A negative number would become a large, unrelated object number in the unsigned cast below.
    if (!read || cid.empty() || number < 0) return nullptr;
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    const ObjClassRow* cls = model ? model->objClass(cid.c_str()) : nullptr;
    return cls ? dynamic_cast<QELLOBObj*>(model->findObj(ObjID(static_cast<uint32_t>(number), cls->cno))) : nullptr;
}

// Writes the form that ParseObjectText reads back; an object whose class the model does not know
// gives an empty text.
QELString CActiveXCtl::ObjectText(const QELLOBObj* obj)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    const ObjClassRow* cls = obj && model ? model->objClass(obj->objID().classNum()) : nullptr;
    return cls ? cls->cid + ", " + std::to_string(obj->objID().objNum()) : QELString();
}
