#include "EventsControl.h"

#include "Bstr.h"
#include "CActiveXCtl.h"
#include "ControlHost.h"
#include "PropertyDispatch.h"

namespace {
constexpr const char* kProgId = "TARQHX5Events.ctlTARQHX5Events";
enum : DISPID { DISPID_HIDEALL = 1 };
const ControlHost::Registrar s_control(kProgId, [](QWidget* parent) { return new EventsControl(parent); });
const bool s_allowed = (CActiveXCtl::AllowBuiltIn(kProgId), true);
}  // namespace

const char* EventsControl::ProgId() { return kProgId; }

EventsControl::EventsControl(QWidget* parent) : QListWidget(parent)
{
    (void)s_allowed;
    m_dispatch = new PropertyDispatch({
        {"Object", DISPID_VALUE,
         [this](const VARIANT& v) -> HRESULT {
             if (v.vt != VT_DISPATCH && v.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
             TakeObject(v.vt == VT_DISPATCH ? v.pdispVal : nullptr);
             Refill();
             return S_OK;
         },
         nullptr},
        {"HideAll", DISPID_HIDEALL,
         [this](const VARIANT& v) -> HRESULT {
             VARIANT n;
             VariantInit(&n);
             if (VariantChangeType(&n, const_cast<VARIANT*>(&v), 0, VT_I4) != S_OK) return DISP_E_TYPEMISMATCH;
             m_hideAll = n.lVal != 0;
             Refill();
             return S_OK;
         },
         nullptr},
    });
}

EventsControl::~EventsControl() { m_dispatch->Release(); }

IDispatch* EventsControl::ControlDispatch()
{
    m_dispatch->AddRef();
    return m_dispatch;
}

void EventsControl::TakeObject(IDispatch* object)
{
    m_objectName.clear();
    if (!object) return;
    VARIANT name;
    VariantInit(&name);
    if (GetDefaultProperty(object, &name) == S_OK && name.vt == VT_BSTR)
        m_objectName = QString::fromStdString(BstrToAnsi(name.bstrVal));
    VariantClear(&name);
}

void EventsControl::Refill()
{
    clear();
    if (m_objectName.isEmpty()) return;
    addItem(m_hideAll ? QString("No open events for %1").arg(m_objectName)
                      : QString("No current events for %1").arg(m_objectName));
}
