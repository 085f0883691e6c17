/*
 * Moves date-time values between dialog variables and their controls, in the direction that
 * m_bSaveAndValidate gives: set means control to variable, clear means variable to control. A
 * third function shows an attribute value in the hosted control and chooses its lock and colours.
 * The exchange functions return quietly when the control is absent or of another class, and the
 * caller's variable then keeps its value.
 */
#include "DateTimeExchange.h"

#include <QApplication>
#include <QPalette>

#include "CQELDateTimePicker.h"
#include "CWnd.h"
#include "DateTimePickerWidget.h"
#include "QELVariant.h"
#include "SGSDateTimeCtrl.h"
#include "QtColor.h"
#include "SystemTimeConversion.h"

void DDX_QELDateTimePicker(CDataExchange* pDX, int nIDC, QELSystemTime& value)
{
    // The control is looked up before it is prepared, so an id that the dialog lacks ends here.
    if (!pDX || !pDX->m_pDlgWnd || !pDX->m_pDlgWnd->GetDlgItem(nIDC)) return;
    auto* picker = dynamic_cast<DateTimePickerWidget*>(pDX->PrepareEditCtrl(nIDC));
    if (!picker) return;
    // An entry the picker refused never gets here: the exchange refused it
    // before it read any control.
    if (pDX->m_bSaveAndValidate)
        CQELDateTimePicker::GetSystemTime(picker, value);
    else
        CQELDateTimePicker::SetSystemTime(picker, value, GDT_VALID);
}

void DDX_SGSDateTime(CDataExchange* pDX, int nIDC, QDateTime& value)
{
    if (!pDX || !pDX->m_pDlgWnd || !pDX->m_pDlgWnd->GetDlgItem(nIDC)) return;
    auto* ctrl = dynamic_cast<SGSDateTimeCtrl*>(pDX->PrepareCtrl(nIDC));
    if (!ctrl) return;
    if (pDX->m_bSaveAndValidate) value = ctrl->GetProperty(SGSDateTimeCtrl::Value).toDateTime();
    else ctrl->SetProperty(SGSDateTimeCtrl::Value, value);
}

namespace {
// A colour of the desktop's palette as the control's colour value.
uint PaletteColour(QPalette::ColorRole role)
{
    // The Active group is named outright, so the colours do not depend on whether the window has
    // the focus.
    const QColor c = QApplication::palette().color(QPalette::Active, role);
    return static_cast<uint>(ToColorRef(c));
}
}  // namespace

bool ShowSystemTimeValue(const QELVariant& value, SGSDateTimeCtrl& control, QDateTime& out, bool locked)
{
    // Checked before anything is written, so out and the control are untouched for another type.
    if (value.type() != QELV_QELSystemTime) return false;
    const QELSystemTime time = value.isNull() ? QELSystemTime() : value.asQELSystemTime();
    // As written, without a zone: a time the local clocks skip stays shown.
    out = SystemTimeToQDateTime(time, Qt::UTC);
    // A null time locks the control even when the caller passed locked as false.
    const bool lock = time.isNull() || locked;
    if (lock) {
        // For a null time the text gets the same Button colour as the background set next, which
        // hides whatever the control would print.
        control.SetProperty(SGSDateTimeCtrl::ForeColor,
                            PaletteColour(time.isNull() ? QPalette::Button : QPalette::WindowText));
        control.SetProperty(SGSDateTimeCtrl::BackColor, PaletteColour(QPalette::Button));
    } else {
        control.SetProperty(SGSDateTimeCtrl::BackColor, PaletteColour(QPalette::Base));
    }
    control.SetProperty(SGSDateTimeCtrl::Locked, lock);
    control.SetProperty(SGSDateTimeCtrl::Value, out);
    return true;
}
