#include "DateTimePickerWidget.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>

DateTimePickerWidget::DateTimePickerWidget(QWidget* parent)
    : QWidget(parent), m_check(new QCheckBox(this)), m_edit(new QDateTimeEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    m_edit->setCalendarPopup(true);
    // A naive wall-clock time: kept in UTC, a time of the local clocks' gap
    // stays as it is.
    m_edit->setTimeSpec(Qt::UTC);
    // Its range too: the edit's own bounds are local times, which the
    // switch to UTC moves by the zone's offset of their year (a picker of
    // hours and minutes would then start at 04:56 in New York).
    m_edit->setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0), Qt::UTC),
                             QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC));
    m_check->setChecked(true);
    connect(m_check, &QCheckBox::toggled, m_edit, &QWidget::setEnabled);
}

bool DateTimePickerWidget::HasValue() const { return m_check->isChecked(); }

QDateTime DateTimePickerWidget::Value() const { return m_edit->dateTime(); }

void DateTimePickerWidget::SetValue(const QDateTime& value)
{
    if (value.isValid()) m_edit->setDateTime(QDateTime(value.date(), value.time(), Qt::UTC));
    m_check->setChecked(true);
}

void DateTimePickerWidget::SetNone() { m_check->setChecked(false); }

void DateTimePickerWidget::SetFormat(const QString& format)
{
    QString f = format;
    f.replace("tt", "AP");
    m_edit->setDisplayFormat(f);
}
