#pragma once
// The console's time and date field: a date-time edit that reads what the
// operator types as typed, in whatever display format it has (hours and
// minutes, with seconds, dates, dates with times, "AP", month names).
//
// A key starts an entry when the field gets the focus (by Tab or by a
// click) or is clicked; the field takes the value typed so far. Sections are
// read in the format's order, each ended by a separator (":" "/" "." "-" a
// blank) or, in an entry without separators, by its width ("013000" is
// 01:30:00). Time sections not typed are 0 once any of them is typed; date
// sections not typed keep the date the field held. A key that would make
// the entry something the field cannot hold (hour 24, minute 60, a 31st of
// February, a section too many) is refused with a beep; a refused entry, or
// one not yet complete ("0" of a month), stays in the field as typed,
// through leaving the field and Enter, until it is corrected (Backspace) or
// started again (the arrows, the spin buttons, the other keys of the edit):
// the field never reads a value it does not hold. The edit's own typing
// would edit one section at the caret and complete "99:59" as 09:09.
//
// A read-only field looks like one: the window's grey as its ground and no
// spin buttons.
//
// Values are naive wall-clock times, kept in UTC: a time of the local
// clocks' gap stays as it is.
#include <QDateTimeEdit>
#include <functional>
#include <string>

class QLineEdit;

class DateTimeField : public QDateTimeEdit {
public:
    explicit DateTimeField(const QString& format = QString(), QWidget* parent = nullptr);

    // How an entry reads.
    enum class Entry { Held, Open, Refused };
    // The value of `typed` in `format`, sections not typed taken from
    // `start` as above. Open: not complete yet, and no key of it refused.
    static Entry Read(const QString& format, const std::string& typed, const QDateTime& start, QDateTime& value);

    // False while the entry is one the field does not hold (refused or not
    // complete); the value is then the one held before it.
    bool IsValid() const { return m_state == Entry::Held; }
    // Drops the entry: the field reads its value again.
    void Reset() { StartAgain(); }
    // Runs after each typed key and when an entry ends.
    void SetOnEntry(std::function<void()> changed) { m_changed = std::move(changed); }

    // False when `window`, or a field under it, holds an entry it cannot
    // take: that field beeps and takes the focus (the first such field).
    // Fields that are disabled or hidden are not asked. UpdateData(TRUE) of
    // every dialog, page and form view asks this before it reads a control,
    // so that no OK or Apply writes what such a field held before.
    static bool EntriesHeld(QWidget* window);
    // False when `editor` is a time or date field whose entry it does not
    // hold; any other editor holds what it shows. An in-place editor that
    // ends its edit outside a window's UpdateData (a grid's cell, a list's
    // row) asks this before it takes the value; the field beeped already.
    static bool Holds(const QWidget* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Apply(bool refused = false);
    void StartAgain();
    void ShowText(const QString& text);
    void Changed();
    bool FilterKey(QKeyEvent* key);
    void ShowReadOnly(bool readOnly);

    QLineEdit* m_line;
    std::function<void()> m_changed;
    std::string m_typed;
    QDateTime m_start;  // the value when the entry began
    Entry m_state = Entry::Held;
    bool m_applying = false;
    bool m_ownGround = true;  // the ground is the edit's own, not the grey of read-only
    QColor m_ground;
};
