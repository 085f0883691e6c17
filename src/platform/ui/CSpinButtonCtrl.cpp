/*
 * Steps a number that lives only in the buddy edit's text: there is no stored position, so each
 * step parses the text, adds the delta, wraps or clamps, and writes the text back. The control
 * class forwards to the widget it is bound to and does nothing, or gives 0, when that widget is
 * not a spin button.
 */
#include "CSpinButtonCtrl.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

SpinButtonWidget::SpinButtonWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        // Each half of the control's height, at most 11 pixels: a row
        // squeezed a pixel short takes it from the buttons, never laying
        // one over the other.
        b->setFixedWidth(16);
        b->setMinimumHeight(6);
        b->setMaximumHeight(11);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was, for instance in the edit.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

// The bounds may come in either order; they are sorted because std::clamp needs the lower one
// first. The buddy's text is not touched until the next write.
void SpinButtonWidget::setRange(int lower, int upper)
{
    m_lower = std::min(lower, upper);
    m_upper = std::max(lower, upper);
}

int SpinButtonWidget::position() const
{
    const QString text = m_buddy ? m_buddy->text().trimmed() : QString();
    bool ok = false;
    // Parsed wider than int so that 3000000000 in a range of 0 to 100 still reads as a number and
    // clamps to 100.
    const long long v = text.toLongLong(&ok);
    if (ok) return static_cast<int>(std::clamp<long long>(v, m_lower, m_upper));
    // A number too long for any integer is at the end of the range its sign points to.
    static const QRegularExpression digits("^[+-]?[0-9]+$");
    if (digits.match(text).hasMatch()) return text.startsWith('-') ? m_lower : m_upper;
    return m_lower;
}

void SpinButtonWidget::setPosition(int pos)
{
    if (m_buddy) m_buddy->setText(QString::number(std::clamp(pos, m_lower, m_upper)));
}

void SpinButtonWidget::step(int delta)
{
    // Widened before adding, so a step up from the largest int cannot overflow.
    long long next = static_cast<long long>(position()) + delta;
    // With the range 0 to 100, a step up from 100 gives 101: a wrapping control goes to 0, any
    // other is clamped back to 100.
    if (m_wrap && next > m_upper) next = m_lower;
    else if (m_wrap && next < m_lower) next = m_upper;
    setPosition(static_cast<int>(std::clamp<long long>(next, m_lower, m_upper)));
}

SpinButtonWidget* CSpinButtonCtrl::Spin() const { return dynamic_cast<SpinButtonWidget*>(GetWidget()); }

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    if (SpinButtonWidget* s = Spin()) s->setRange(lower, upper);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    SpinButtonWidget* s = Spin();
    lower = s ? s->lower() : 0;
    upper = s ? s->upper() : 0;
}

int CSpinButtonCtrl::GetPos() const
{
    SpinButtonWidget* s = Spin();
    return s ? s->position() : 0;
}

int CSpinButtonCtrl::SetPos(int pos)
{
    SpinButtonWidget* s = Spin();
    if (!s) return 0;
    // Read before the write, since the old position exists only in the text about to be replaced.
    const int was = s->position();
    s->setPosition(pos);
    return was;
}

void CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    // Null, or a window that is not a line edit, leaves the control without a buddy: reads then
    // give the lower bound and writes do nothing.
    if (SpinButtonWidget* s = Spin()) s->setBuddy(buddy ? qobject_cast<QLineEdit*>(buddy->GetWidget()) : nullptr);
}

void CSpinButtonCtrl::SetBuddy(QWidget* buddy)
{
    if (SpinButtonWidget* s = Spin()) s->setBuddy(qobject_cast<QLineEdit*>(buddy));
}
