/*
 * Registers the control under its ProgID during static initialisation and answers property access
 * and calls through one dispatch table. Setting "Object" shows the text of that object's default
 * property. The dispatch and the event source are counted: each getter adds a reference for its
 * caller, and the destructor gives back the control's own.
 */
#include "DemoControl.h"

#include "Bstr.h"
#include "CActiveXCtl.h"
#include "ControlHost.h"
#include "PropertyDispatch.h"

namespace {
constexpr const char* kProgId = "Veltrix.DemoPage";
const ControlHost::Registrar s_control(kProgId, [](QWidget* parent) { return new DemoControl(parent); });
const bool s_allowed = (CActiveXCtl::AllowBuiltIn(kProgId), true);
}  // namespace

const char* DemoControl::ProgId() { return kProgId; }

DemoControl::DemoControl(QWidget* parent) : QLineEdit(parent)
{
    (void)s_allowed;
    m_dispatch = new PropertyDispatch({
        {"Object", DISPID_VALUE,
         [this](const VARIANT& v) -> HRESULT {
             VARIANT name;
             VariantInit(&name);
             // Only an object whose default property is a string changes the text; other values
             // leave it and still return S_OK.
             if (v.vt == VT_DISPATCH && v.pdispVal && GetDefaultProperty(v.pdispVal, &name) == S_OK && name.vt == VT_BSTR)
                 setText(QString::fromStdString(BstrToAnsi(name.bstrVal)));
             // Frees the fetched string; VariantInit makes this valid when nothing was fetched
             // too.
             VariantClear(&name);
             return S_OK;
         },
         nullptr},
        {"TabTitle", 1, nullptr, [](VARIANT* result) { return PropertyDispatch::TextResult(result, kTabTitle); }},
        {"ApplyChanges", 2, nullptr, nullptr, [this]() -> HRESULT {
             ++m_applies;
             return S_OK;
         }},
    });
    // The name is shown, not edited: nothing here writes it to the object.
    setReadOnly(true);
}

DemoControl::~DemoControl()
{
    m_events->Release();
    m_dispatch->Release();
}

IConnectionPointContainer* DemoControl::ControlEvents()
{
    m_events->AddRef();
    return m_events;
}

IDispatch* DemoControl::ControlDispatch()
{
    m_dispatch->AddRef();
    return m_dispatch;
}
