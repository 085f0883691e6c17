#pragma once
// Data exchange of dialogs with their date-time controls: the picker
// (CQELDateTimePicker) against a QELSystemTime, and the hosted date-time
// control (SGSDateTimeCtrl, property Value) against a date and time (an
// invalid QDateTime is "no date"). A control that is not there exchanges
// nothing.
#include <QDateTime>

#include "CDataExchange.h"
#include "QELSystemTime.h"

class QELVariant;
class SGSDateTimeCtrl;

void DDX_QELDateTimePicker(CDataExchange* pDX, int nIDC, QELSystemTime& value);
void DDX_SGSDateTime(CDataExchange* pDX, int nIDC, QDateTime& value);

// Shows a time attribute in a hosted date-time control: only a value of the
// system-time type is shown (else false and nothing changes). The time goes
// to out (invalid for the null time) and to the control; the control is
// locked when the time is null or locked is set. A locked control shows the
// time in window-text colour on button face, a null time in button face on
// button face, that is, nothing readable; an open one has the window's
// background.
bool ShowSystemTimeValue(const QELVariant& value, SGSDateTimeCtrl& control, QDateTime& out, bool locked);
