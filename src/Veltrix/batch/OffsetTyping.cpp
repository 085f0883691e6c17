#include "OffsetTyping.h"

#include <QDateTimeEdit>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include "PromptService.h"

OffsetTyping::OffsetTyping(QDateTimeEdit* edit, std::function<void()> changed)
    : QObject(edit), m_edit(edit), m_changed(std::move(changed))
{
    if (!m_edit) return;
    m_edit->installEventFilter(this);
    m_line = m_edit->findChild<QLineEdit*>();
    // The edit stepping its time (the spin buttons, the wheel) ends the
    // entry: the field reads a time again.
    connect(m_edit, &QDateTimeEdit::timeChanged, this, [this] {
        if (m_applying || (m_typed.empty() && !m_refused)) return;
        m_typed.clear();
        m_refused = false;
        if (m_changed) m_changed();
    });
}

bool OffsetTyping::Read(const std::string& typed, QTime& time)
{
    std::string hours, minutes;
    const size_t colon = typed.find(':');
    if (colon != std::string::npos) {
        hours = typed.substr(0, colon);
        minutes = typed.substr(colon + 1);
        if (minutes.find(':') != std::string::npos) return false;
    } else {
        hours = typed.substr(0, std::min<size_t>(2, typed.size()));
        minutes = typed.size() > 2 ? typed.substr(2) : std::string();
    }
    if (hours.size() > 2 || minutes.size() > 2) return false;
    const int h = hours.empty() ? 0 : std::stoi(hours);
    const int m = minutes.empty() ? 0 : std::stoi(minutes);
    if (h > 23 || m > 59) return false;
    time = QTime(h, m);
    return true;
}

void OffsetTyping::ShowText(const QString& text)
{
    if (!m_line || m_line->text() == text) return;
    // Unseen by the edit, which would read the text back as its time.
    const QSignalBlocker blocker(m_line);
    m_line->setText(text);
}

void OffsetTyping::Apply()
{
    QTime time(0, 0);
    m_refused = !Read(m_typed, time);
    m_applying = true;
    if (m_refused) {
        ShowText(QString::fromStdString(m_typed));
    } else {
        m_edit->setTime(time);
        ShowText(m_edit->time().toString(m_edit->displayFormat()));
    }
    m_applying = false;
    if (m_changed) m_changed();
}

void OffsetTyping::StartAgain()
{
    if (m_refused) ShowText(m_edit->time().toString(m_edit->displayFormat()));
    m_typed.clear();
    m_refused = false;
}

bool OffsetTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit) return false;
    if (event->type() == QEvent::FocusIn) {
        if (!m_refused) {
            m_typed.clear();
            return false;
        }
        // Coming back to a refused entry finds it as it was left: the edit
        // takes its focus, then the field reads the entry again.
        m_edit->removeEventFilter(this);
        QCoreApplication::sendEvent(m_edit, event);
        m_edit->installEventFilter(this);
        ShowText(QString::fromStdString(m_typed));
        return true;
    }
    if (event->type() == QEvent::FocusOut && m_refused && m_line) {
        // The edit would write its time over the refused entry on leaving.
        QCoreApplication::sendEvent(m_line, event);
        m_edit->update();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const bool typed = text.size() == 1 && (text[0].isDigit() || text[0] == ':') &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed) {
        QTime time;
        const bool wasRefused = m_refused;
        m_typed += static_cast<char>(text[0].toLatin1());
        if (wasRefused || !Read(m_typed, time)) PromptService::MessageBeep(MB_OK);
        Apply();
        return true;
    }
    if (key->key() == Qt::Key_Backspace && !m_typed.empty()) {
        m_typed.pop_back();
        Apply();
        return true;
    }
    // A modifier alone (the Shift a keyboard needs for ":") is part of the
    // typing, not a key of the edit.
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The edit would take its time back on Enter; a refused entry stays
        // (OK is not offered for it).
        return m_refused;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!m_refused) return false;
        // The edit would step to its minutes and write its time over the
        // refused entry: Tab leaves the field instead.
        if (QWidget* parent = m_edit->parentWidget()) QCoreApplication::sendEvent(parent, event);
        return true;
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    // Arrows and the other keys of the edit start a new entry from the time
    // the field holds.
    StartAgain();
    if (m_changed) m_changed();
    return false;
}
