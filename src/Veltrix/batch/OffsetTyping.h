#pragma once
// What the operator types into an hours:minutes field, read as typed: "1:30",
// "0130", "23:59". The field takes the value typed so far; a key that would
// make the entry something the field cannot hold (hour 24 or more, minute
// 60 or more, a third digit, a second colon) is refused with a beep. A
// refused entry stays in the field as typed ("99:59"), through leaving the
// field and Enter, until it is corrected (Backspace) or started again (the
// arrows, the spin buttons, the other keys of the edit): the field never
// reads a time it does not hold. The time edit's own completion would take
// "99:59" as 09:09 without a word.
#include <QObject>
#include <QTime>
#include <functional>
#include <string>

class QDateTimeEdit;
class QLineEdit;

class OffsetTyping : public QObject {
public:
    // Watches the edit's keys; changed runs after each typed key.
    OffsetTyping(QDateTimeEdit* edit, std::function<void()> changed);

    // False while the entry holds a refused key.
    bool IsValid() const { return !m_refused; }
    // The time of an entry ("9", "9:3", "0930"); false when no field holds it.
    static bool Read(const std::string& typed, QTime& time);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();
    void StartAgain();
    void ShowText(const QString& text);

    QDateTimeEdit* m_edit;
    QLineEdit* m_line = nullptr;
    std::function<void()> m_changed;
    std::string m_typed;
    bool m_refused = false;
    bool m_applying = false;
};
