#include "OffsetTyping.h"

#include <QDateTimeEdit>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <vector>

#include "PromptService.h"

OffsetTyping::OffsetTyping(QDateTimeEdit* edit, std::function<void()> changed, int fields)
    : QObject(edit), m_edit(edit), m_changed(std::move(changed)), m_fields(fields)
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

bool OffsetTyping::Read(const std::string& typed, QTime& time, int fields)
{
    if (typed.find_first_not_of("0123456789:") != std::string::npos) return false;
    // Parts between colons; without a colon, two digits a part.
    std::vector<std::string> parts;
    if (typed.find(':') != std::string::npos) {
        size_t from = 0;
        for (size_t colon; (colon = typed.find(':', from)) != std::string::npos; from = colon + 1)
            parts.push_back(typed.substr(from, colon - from));
        parts.push_back(typed.substr(from));
    } else {
        for (size_t at = 0; at < typed.size(); at += 2) parts.push_back(typed.substr(at, 2));
    }
    if (parts.size() > size_t(fields)) return false;
    int value[3] = {0, 0, 0};
    const int most[3] = {23, 59, 59};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].size() > 2) return false;
        value[i] = parts[i].empty() ? 0 : std::stoi(parts[i]);
        if (value[i] > most[i]) return false;
    }
    time = QTime(value[0], value[1], value[2]);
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
    m_refused = !Read(m_typed, time, m_fields);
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
        if (wasRefused || !Read(m_typed, time, m_fields)) PromptService::MessageBeep(MB_OK);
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
