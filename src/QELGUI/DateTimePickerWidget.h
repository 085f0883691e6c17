#pragma once
// The date-time picker control: a date and time field with a check box in
// front; a cleared check box means "no date". The format uses the picker's
// letters (d, M, y, H, h, m, s; "tt" for AM/PM). What is typed is read as
// typed (DateTimeField).
#include <QDateTime>
#include <QWidget>

#include "DateTimeField.h"

class QCheckBox;

class DateTimePickerWidget : public QWidget {
public:
    explicit DateTimePickerWidget(QWidget* parent = nullptr);

    bool HasValue() const;
    QDateTime Value() const;
    void SetValue(const QDateTime& value);  // checks the box
    void SetNone();                          // clears it
    void SetFormat(const QString& format);
    QCheckBox* CheckBox() const { return m_check; }
    DateTimeField* Edit() const { return m_edit; }

private:
    QCheckBox* m_check;
    DateTimeField* m_edit;
};
