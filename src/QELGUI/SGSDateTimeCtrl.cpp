/*
 * Wraps a date-time field as a control whose value may be absent and whose settings are read and
 * written by property id. No date is represented by the field's minimum, and m_null records it:
 * the change handler follows edits, SetProperty follows assigned values.
 */
#include "SGSDateTimeCtrl.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include "ControlHost.h"
#include "DateTimeField.h"
#include "QtColor.h"
#include "SystemTimeConversion.h"

namespace {
// Registers the factory during static initialisation, before any code asks for the control id.
const ControlHost::Registrar s_registered(SGSDateTimeCtrl::kControlId,
                                          [](QWidget* parent) { return new SGSDateTimeCtrl(parent); });
}

SGSDateTimeCtrl::SGSDateTimeCtrl(QWidget* parent) : QWidget(parent), m_edit(new DateTimeField(LocaleDateTimeFormat(), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    // A space, because Qt treats an empty special text as none and would show the minimum date.
    m_edit->setSpecialValueText(" ");  // no date shows empty
    m_edit->setDateTime(m_edit->minimumDateTime());
    connect(m_edit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& v) {
        m_null = v == m_edit->minimumDateTime();
    });
    applyColours();
}

QVariant SGSDateTimeCtrl::GetProperty(int dispId) const
{
    switch (dispId) {
    // In UTC as it was set: a time of the local clocks' gap stays a time.
    case Value: return m_null ? QVariant(QDateTime()) : QVariant(m_edit->dateTime());
    case Enabled: return isEnabled();
    case Locked: return m_locked;
    case ForeColor: return QVariant::fromValue<uint>(m_fore);
    case BackColor: return QVariant::fromValue<uint>(m_back);
    case DisplayString: return m_null ? QString() : m_edit->text();
    default: return QVariant();
    }
}

bool SGSDateTimeCtrl::SetProperty(int dispId, const QVariant& value)
{
    switch (dispId) {
    case Value: {
        // An invalid variant passes this test and clears the date.
        if (!value.canConvert<QDateTime>() && value.isValid()) return false;
        const QDateTime v = value.toDateTime();
        m_null = !v.isValid();
        // Date and time are relabelled as UTC, not converted: 14:00 local stays 14:00.
        m_edit->setDateTime(m_null ? m_edit->minimumDateTime() : QDateTime(v.date(), v.time(), Qt::UTC));
        // Set again because setDateTime may run the change handler, which takes a value equal to
        // the minimum for no date.
        m_null = !v.isValid();
        return true;
    }
    case Enabled: setEnabled(value.toBool()); return true;
    case Locked:
        m_locked = value.toBool();
        m_edit->setReadOnly(m_locked);
        // Unlocking needs this to bring back m_back, which applyColours leaves out while locked.
        applyColours();
        return true;
    case ForeColor: m_fore = value.toUInt(); applyColours(); return true;
    case BackColor: m_back = value.toUInt(); applyColours(); return true;
    default: return false;
    }
}

void SGSDateTimeCtrl::applyColours()
{
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Text, ToQColor(m_fore));
    // A locked field keeps the window's grey its read-only look gives it.
    if (!m_locked) p.setColor(QPalette::Base, ToQColor(m_back));
    m_edit->setPalette(p);
}
