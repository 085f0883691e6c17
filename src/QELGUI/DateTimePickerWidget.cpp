/*
 * Joins a check box and a date-time field into one control, where the box alone says whether there
 * is a date. Clearing the box disables the field but leaves its contents, so Value() still returns
 * a date then; ask HasValue() first.
 */
#include "DateTimePickerWidget.h"

#include <QCheckBox>
#include <QHBoxLayout>

DateTimePickerWidget::DateTimePickerWidget(QWidget* parent)
    : QWidget(parent), m_check(new QCheckBox(this)), m_edit(new DateTimeField(QString(), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    m_edit->setCalendarPopup(true);
    m_check->setChecked(true);
    connect(m_check, &QCheckBox::toggled, m_edit, &QWidget::setEnabled);
}

bool DateTimePickerWidget::HasValue() const { return m_check->isChecked(); }

QDateTime DateTimePickerWidget::Value() const { return m_edit->dateTime(); }

void DateTimePickerWidget::SetValue(const QDateTime& value)
{
    // An invalid value leaves the field's old date, yet the box is checked all the same. The date
    // and time are taken as written and labelled UTC, so no daylight-saving gap can shift them.
    if (value.isValid()) m_edit->setDateTime(QDateTime(value.date(), value.time(), Qt::UTC));
    m_check->setChecked(true);
}

void DateTimePickerWidget::SetNone() { m_check->setChecked(false); }

void DateTimePickerWidget::SetFormat(const QString& format)
{
    QString f = format;
    // Qt spells the marker AP: "h:mm tt" becomes "h:mm AP".
    f.replace("tt", "AP");
    m_edit->setDisplayFormat(f);
}
