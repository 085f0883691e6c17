#pragma once
// Data exchange of dialogs with their date-time controls: the picker
// (CQELDateTimePicker) against a QELSystemTime, and the hosted date-time
// control (SGSDateTimeCtrl, property Value) against a date and time (an
// invalid QDateTime is "no date"). A control that is not there exchanges
// nothing.
#include <QDateTime>

#include "CDataExchange.h"
#include "QELSystemTime.h"

void DDX_QELDateTimePicker(CDataExchange* pDX, int nIDC, QELSystemTime& value);
void DDX_SGSDateTime(CDataExchange* pDX, int nIDC, QDateTime& value);
