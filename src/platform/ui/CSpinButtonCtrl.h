#pragma once
// An up-down control beside its buddy edit: the arrows step the number in
// the edit within the control's range (a number typed outside the range is
// brought back into it at the next step); with the style UDS_WRAP a step
// past one end goes on from the other. A dialog template makes one with
// DialogTemplate::Spin right after its edit; binding the control id to a
// CSpinButtonCtrl (DDX_Control or SubclassDlgItem) gives the operations.
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "CWnd.h"

class QToolButton;

// The style of an up-down control whose steps past one end of its range go
// on from the other.
enum : DWORD { UDS_WRAP = 0x0001 };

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
    // One step up (+1) or down (-1); past an end of the range a wrapping
    // control goes on from the other end, any other stays at the end.
    void step(int delta);
    void setWrap(bool wrap) { m_wrap = wrap; }
    bool wraps() const { return m_wrap; }

private:
    QPointer<QLineEdit> m_buddy;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_lower = 0;
    int m_upper = 100;
    bool m_wrap = false;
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
