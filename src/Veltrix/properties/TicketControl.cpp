/*
 * Shows a one-line, read-only text in place of a ticket list and takes its input through a
 * dispatch object with a single property. The control is registered under its program id and
 * allowed as built in during static initialisation, so a host can create it by that id.
 */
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
             // Another variant type is refused and leaves the shown line and the kept text
             // unchanged.
             if (v.vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
             m_handed = QString::fromStdString(BstrToAnsi(v.bstrVal));
             setText(ShownText(m_handed));
             return S_OK;
         },
         nullptr},
    });
}

TicketControl::~TicketControl() { m_dispatch->Release(); }

// "7,42,Server,web,01" gives the name "web,01". With fewer than three commas, or nothing after the
// third, the text is returned unchanged.
QString TicketControl::ShownText(const QString& handed)
{
    // The name is what follows the third comma, commas of its own included.
    int at = -1;
    for (int i = 0; i < 3; ++i)
        if ((at = handed.indexOf(',', at + 1)) < 0) return handed;
    const QString name = handed.mid(at + 1);
    return name.isEmpty() ? handed : QStringLiteral("Trouble tickets of %1: none recorded.").arg(name);
}

IDispatch* TicketControl::ControlDispatch()
{
    // The caller gets a reference of its own and must release it; the control's reference is
    // dropped in the destructor.
    m_dispatch->AddRef();
    return m_dispatch;
}
