#pragma once
// The hosted date-time control of the console's pages (in the control host
// under kControlId): a date and time field with the properties the pages
// use, read and written by dispatch id:
//   9 Value (QDateTime; an invalid one is "no date" and shows empty),
//   1 Enabled, 2 Locked (read-only while set, drawn on the window's grey
//   without spin buttons), 3 ForeColor and 4 BackColor (COLORREF; the
//   background of the open field), 5 DisplayString (the text shown; read
//   only).
// What is typed is read as typed (DateTimeField).
#include <QDateTime>
#include <QVariant>
#include <QWidget>

#include "UiDefs.h"

class DateTimeField;

class SGSDateTimeCtrl : public QWidget {
public:
    static constexpr const char* kControlId = "SGSDateTime.SGSDateTimeCtrl.1";
    enum DispId : int { Enabled = 1, Locked = 2, ForeColor = 3, BackColor = 4, DisplayString = 5, Value = 9 };

    explicit SGSDateTimeCtrl(QWidget* parent = nullptr);

    // An invalid QVariant for an unknown id; Set answers false for unknown
    // or read-only ids and for values of the wrong kind.
    QVariant GetProperty(int dispId) const;
    bool SetProperty(int dispId, const QVariant& value);

private:
    void applyColours();

    DateTimeField* m_edit;
    bool m_null = true;
    bool m_locked = false;
    COLORREF m_fore = RGB(0, 0, 0);
    COLORREF m_back = RGB(255, 255, 255);
};
