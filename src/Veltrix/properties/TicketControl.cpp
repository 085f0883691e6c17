#include "TicketControl.h"

#include "Bstr.h"
#include "CActiveXCtl.h"
#include "ControlHost.h"
#include "PropertyDispatch.h"

namespace {
constexpr const char* kProgId = "QELTicket.ctlQELTickets";
const ControlHost::Registrar s_control(kProgId, [](QWidget* parent) { return new TicketControl(parent); });
const bool s_allowed = (CActiveXCtl::AllowBuiltIn(kProgId), true);
}  // namespace

const char* TicketControl::ProgId() { return kProgId; }

TicketControl::TicketControl(QWidget* parent) : QLineEdit(parent)
{
    (void)s_allowed;
    setReadOnly(true);
    m_dispatch = new PropertyDispatch({
        {"Text", DISPID_VALUE,
         [this](const VARIANT& v) -> HRESULT {
             if (v.vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
             setText(QString::fromStdString(BstrToAnsi(v.bstrVal)));
             return S_OK;
         },
         nullptr},
    });
}

TicketControl::~TicketControl() { m_dispatch->Release(); }

IDispatch* TicketControl::ControlDispatch()
{
    m_dispatch->AddRef();
    return m_dispatch;
}
