#include "CSpinButtonCtrl.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

SpinButtons::SpinButtons(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int direction : {1, -1}) {
        auto* button = new QToolButton(this);
        button->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        button->setFixedSize(16, 11);
        connect(button, &QToolButton::clicked, this, [this, direction] { step(direction); });
        layout->addWidget(button);
    }
}

void SpinButtons::setRange(int lower, int upper)
{
    m_lower = std::min(lower, upper);
    m_upper = std::max(lower, upper);
}

int SpinButtons::pos() const
{
    bool ok = false;
    const int value = m_buddy ? m_buddy->text().toInt(&ok) : 0;
    return ok ? std::clamp(value, m_lower, m_upper) : m_lower;
}

void SpinButtons::setPos(int value)
{
    if (m_buddy) m_buddy->setText(QString::number(std::clamp(value, m_lower, m_upper)));
}

void SpinButtons::step(int steps) { setPos(pos() + steps); }

void CSpinButtonCtrl::SetBuddy(QWidget* buddy)
{
    if (SpinButtons* s = Spin()) s->setBuddy(qobject_cast<QLineEdit*>(buddy));
}

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    if (SpinButtons* s = Spin()) s->setRange(lower, upper);
}

int CSpinButtonCtrl::GetPos() const { return Spin() ? Spin()->pos() : 0; }

void CSpinButtonCtrl::SetPos(int pos)
{
    if (SpinButtons* s = Spin()) s->setPos(pos);
}
