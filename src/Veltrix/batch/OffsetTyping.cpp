#include "OffsetTyping.h"

#include <QDateTimeEdit>
#include <QKeyEvent>

#include "PromptService.h"

OffsetTyping::OffsetTyping(QDateTimeEdit* edit, std::function<void()> changed)
    : QObject(edit), m_edit(edit), m_changed(std::move(changed))
{
    if (m_edit) m_edit->installEventFilter(this);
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

void OffsetTyping::Apply()
{
    QTime time(0, 0);
    if (!m_refused && Read(m_typed, time)) m_edit->setTime(time);
    if (m_changed) m_changed();
}

bool OffsetTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit) return false;
    if (event->type() == QEvent::FocusIn) {
        m_typed.clear();
        m_refused = false;
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const bool typed = text.size() == 1 && (text[0].isDigit() || text[0] == ':') &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed) {
        QTime time;
        const std::string next = m_typed + static_cast<char>(text[0].toLatin1());
        if (m_refused || !Read(next, time)) {
            m_refused = true;
            PromptService::MessageBeep(MB_OK);
        } else {
            m_typed = next;
        }
        Apply();
        return true;
    }
    if (key->key() == Qt::Key_Backspace && (!m_typed.empty() || m_refused)) {
        if (m_refused) m_refused = false;
        else m_typed.pop_back();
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
    default:
        break;
    }
    // Arrows and the other keys of the edit start a new entry.
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Return &&
        key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape) {
        m_typed.clear();
        m_refused = false;
        if (m_changed) m_changed();
    }
    return false;
}
