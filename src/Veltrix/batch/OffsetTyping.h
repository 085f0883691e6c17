#pragma once
// What the operator types into an hours:minutes field (or an
// hours:minutes:seconds one), read as typed: "1:30", "0130", "23:59",
// "08:30:00", "083000". The field takes the value typed so far; a key that
// would make the entry something the field cannot hold (hour 24 or more,
// minute or second 60 or more, a digit too many, a colon too many) is refused
// with a beep. A refused entry stays in the field as typed ("99:59"), through
// leaving the field and Enter, until it is corrected (Backspace) or started
// again (the arrows, the spin buttons, the other keys of the edit): the field
// never reads a time it does not hold. The time edit's own completion would
// take "99:59" as 09:09 without a word, and typing into it edits one section
// at the caret.
#include <QObject>
#include <QTime>
#include <functional>
#include <string>

class QDateTimeEdit;
class QLineEdit;

class OffsetTyping : public QObject {
public:
    // Watches the edit's keys; changed runs after each typed key. `fields`
    // is 2 (hours and minutes) or 3 (with seconds).
    OffsetTyping(QDateTimeEdit* edit, std::function<void()> changed, int fields = 2);

    // False while the entry holds a refused key.
    bool IsValid() const { return !m_refused; }
    // Drops the entry: the field reads the edit's time again.
    void Reset() { StartAgain(); }
    // The time of an entry ("9", "9:3", "0930", with three fields "8:30:5",
    // "083005"); false when no field holds it.
    static bool Read(const std::string& typed, QTime& time, int fields = 2);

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
    int m_fields;
    bool m_refused = false;
    bool m_applying = false;
};
