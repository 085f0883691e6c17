#pragma once
// An up-down control beside its buddy edit: the arrows step the number in
// the edit within the control's range (a number typed outside the range is
// brought back into it at the next step). A dialog template makes one with
// DialogTemplate::Spin right after its edit; binding the control id to a
// CSpinButtonCtrl (DDX_Control or SubclassDlgItem) gives the operations.
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "CWnd.h"

class QToolButton;

// The widget of the control: two arrow buttons.
class SpinButtonWidget : public QWidget {
public:
    explicit SpinButtonWidget(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* edit) { m_buddy = edit; }
    QLineEdit* buddy() const { return m_buddy; }
    void setRange(int lower, int upper);
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    // The buddy's number, brought into the range; the lower bound when the
    // buddy holds no number.
    int position() const;
    void setPosition(int pos);
    // One step up (+1) or down (-1).
    void step(int delta);

private:
    QPointer<QLineEdit> m_buddy;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_lower = 0;
    int m_upper = 100;
};

class CSpinButtonCtrl : public CWnd {
public:
    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int GetPos() const;
    int SetPos(int pos);
    void SetBuddy(CWnd* buddy);
    // The buddy as a dialog item (GetDlgItem).
    void SetBuddy(QWidget* buddy);

private:
    SpinButtonWidget* Spin() const;
};
