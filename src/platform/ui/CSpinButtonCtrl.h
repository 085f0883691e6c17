#pragma once
// Up-down buttons that step a whole number in their buddy edit, within a
// range: a minimal spin control for the pages that carry one.
#include <QWidget>

#include "CWnd.h"

class QLineEdit;
class QToolButton;

// The widget that a template places (DialogTemplate::Control).
class SpinButtons : public QWidget {
public:
    explicit SpinButtons(QWidget* parent = nullptr);
    void setBuddy(QLineEdit* buddy) { m_buddy = buddy; }
    QLineEdit* buddy() const { return m_buddy; }
    void setRange(int lower, int upper);
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    // The buddy's number (the lower bound when it holds none).
    int pos() const;
    void setPos(int pos);
    // One step up (positive) or down.
    void step(int steps);

private:
    QLineEdit* m_buddy = nullptr;
    int m_lower = 0;
    int m_upper = 100;
};

class CSpinButtonCtrl : public CWnd {
public:
    SpinButtons* Spin() const { return dynamic_cast<SpinButtons*>(GetWidget()); }
    // The buddy is a control of the same window.
    void SetBuddy(QWidget* buddy);
    void SetRange(int lower, int upper);
    int GetPos() const;
    void SetPos(int pos);
};
