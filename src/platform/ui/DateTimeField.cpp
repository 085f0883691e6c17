#include "DateTimeField.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QValidator>
#include <cctype>
#include <optional>
#include <vector>

#include "PromptService.h"

namespace {

// The kinds of section a display format has.
enum class SectionKind { Day, Month, MonthName, Year4, Year2, Hour24, Hour12, Minute, Second, Msec, AmPm };

bool IsDateSection(SectionKind k) { return k == SectionKind::Day || k == SectionKind::Month || k == SectionKind::MonthName || k == SectionKind::Year4 || k == SectionKind::Year2; }
bool SectionTakesDigits(SectionKind k) { return k != SectionKind::AmPm; }
bool SectionTakesLetters(SectionKind k) { return k == SectionKind::MonthName || k == SectionKind::AmPm; }
int SectionWidth(SectionKind k) { return k == SectionKind::Year4 ? 4 : k == SectionKind::Msec ? 3 : 2; }

struct SectionRange {
    int low, high;
};
SectionRange RangeOfSection(SectionKind k)
{
    switch (k) {
    case SectionKind::Day: return {1, 31};
    case SectionKind::Month:
    case SectionKind::MonthName: return {1, 12};
    case SectionKind::Year4: return {100, 9999};
    case SectionKind::Year2: return {0, 99};
    case SectionKind::Hour24: return {0, 23};
    case SectionKind::Hour12: return {1, 12};
    case SectionKind::Minute:
    case SectionKind::Second: return {0, 59};
    case SectionKind::Msec: return {0, 999};
    case SectionKind::AmPm: break;
    }
    return {0, 0};
}

// The typed sections of a display format, in order; literal text and the
// sections no one types (day names, the zone) are left out.
std::vector<SectionKind> TypedSectionsOf(const QString& format)
{
    const bool twelveHours = format.contains("AP", Qt::CaseInsensitive) || format.contains('a', Qt::CaseInsensitive);
    std::vector<SectionKind> sections;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == '\'') {  // quoted text
            const qsizetype end = format.indexOf('\'', i + 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n] == c) ++n;
        switch (c.unicode()) {
        case 'd':
            if (n <= 2) sections.push_back(SectionKind::Day);
            break;
        case 'M': sections.push_back(n <= 2 ? SectionKind::Month : SectionKind::MonthName); break;
        case 'y': sections.push_back(n >= 4 ? SectionKind::Year4 : SectionKind::Year2); break;
        case 'H': sections.push_back(SectionKind::Hour24); break;
        case 'h': sections.push_back(twelveHours ? SectionKind::Hour12 : SectionKind::Hour24); break;
        case 'm': sections.push_back(SectionKind::Minute); break;
        case 's': sections.push_back(SectionKind::Second); break;
        case 'z': sections.push_back(SectionKind::Msec); break;
        case 'A':
        case 'a':
            // "AP", "ap", "A" and "a" are one section.
            if (i + n < format.size() && (format[i + n] == 'P' || format[i + n] == 'p')) ++n;
            sections.push_back(SectionKind::AmPm);
            break;
        default: break;
        }
        i += n;
    }
    return sections;
}

// A part of the entry, typed into one section.
struct TypedPart {
    size_t section;
    std::string text;
    bool letters;
    bool closed;  // ended by a separator or its width
};

// Months (1..12) or halves of the day (1 AM, 2 PM) whose names start with
// the letters typed.
std::vector<int> NamesStartingWithTyped(SectionKind kind, const std::string& letters)
{
    const QLocale locale;
    const QString typed = QString::fromStdString(letters);
    std::vector<int> found;
    auto starts = [&](const QString& name) { return name.startsWith(typed, Qt::CaseInsensitive); };
    if (kind == SectionKind::AmPm) {
        if (starts(locale.amText())) found.push_back(1);
        if (starts(locale.pmText())) found.push_back(2);
        return found;
    }
    for (int month = 1; month <= 12; ++month)
        if (starts(locale.monthName(month, QLocale::ShortFormat)) || starts(locale.monthName(month, QLocale::LongFormat)))
            found.push_back(month);
    return found;
}

bool IsTypedSeparator(char c) { return !std::isdigit(static_cast<unsigned char>(c)) && !std::isalpha(static_cast<unsigned char>(c)); }

// Could digits typed after `value` (up to the section's width) bring it
// into its range?
bool CanCompleteSection(int value, int digits, int width, SectionRange r)
{
    long low = value, high = value;
    for (int more = digits; more < width; ++more) {
        low *= 10;
        high = high * 10 + 9;
        if (high >= r.low && low <= r.high) return true;
    }
    return false;
}

}  // namespace

DateTimeField::DateTimeField(const QString& format, QWidget* parent) : QDateTimeEdit(parent), m_line(lineEdit())
{
    // A naive wall-clock time: kept in UTC, a time of the local clocks' gap
    // stays as it is. Its range too: the edit's own bounds are local times,
    // which the switch to UTC would move by the zone's offset of their year.
    setTimeSpec(Qt::UTC);
    setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0), Qt::UTC),
                     QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC));
    setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
    if (!format.isEmpty()) setDisplayFormat(format);
    installEventFilter(this);
    if (m_line) m_line->installEventFilter(this);
    // The edit stepping its value (the spin buttons, the wheel, the
    // calendar) ends the entry: the field reads a value again.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_applying || (m_typed.empty() && m_state == Entry::Held)) return;
        m_typed.clear();
        m_state = Entry::Held;
        Changed();
    });
}

DateTimeField::Entry DateTimeField::Read(const QString& format, const std::string& typed, const QDateTime& start,
                                         QDateTime& value)
{
    const std::vector<SectionKind> sections = TypedSectionsOf(format);
    // With a separator anywhere, separators alone end a part of digits (a
    // part wider than its section is refused); without one, a part of
    // digits also ends at its section's width ("0130" is 01:30).
    bool separated = false;
    for (char c : typed) separated = separated || IsTypedSeparator(c);
    std::vector<TypedPart> parts;
    size_t next = 0;  // the first section no part has taken
    auto take = [&](bool letters) -> std::optional<size_t> {
        for (size_t s = next; s < sections.size(); ++s)
            if (letters ? SectionTakesLetters(sections[s]) : SectionTakesDigits(sections[s])) return s;
        return std::nullopt;
    };
    char lastSeparator = 0;
    for (char c : typed) {
        if (IsTypedSeparator(c)) {
            if (!parts.empty() && !parts.back().closed) {
                parts.back().closed = true;
            } else if (parts.empty() || c == lastSeparator) {
                // Nothing typed before it ("::30", ":30"): that section is left empty.
                const auto s = take(false);
                if (!s) return Entry::Refused;
                parts.push_back({*s, std::string(), false, true});
                next = *s + 1;
            }
            lastSeparator = c;
            continue;
        }
        lastSeparator = 0;
        const bool letters = std::isalpha(static_cast<unsigned char>(c)) != 0;
        if (!parts.empty() && !parts.back().closed && parts.back().letters == letters) {
            parts.back().text += c;
        } else {
            if (!parts.empty()) parts.back().closed = true;
            const auto s = take(letters);
            if (!s) return Entry::Refused;
            parts.push_back({*s, std::string(1, c), letters, false});
            next = *s + 1;
        }
        TypedPart& part = parts.back();
        const int width = SectionWidth(sections[part.section]);
        if (!letters && int(part.text.size()) > width) return Entry::Refused;
        if (!letters && !separated && int(part.text.size()) == width) part.closed = true;
    }

    // Each part's value; what is not typed comes from the start value.
    QDate date = start.date().isValid() ? start.date() : QDate(2000, 1, 1);
    int year = date.year(), month = date.month(), day = date.day();
    int hour = 0, minute = 0, second = 0, msec = 0;
    bool pm = false, timeTyped = false, open = false;
    for (const TypedPart& part : parts) {
        const SectionKind kind = sections[part.section];
        timeTyped = timeTyped || !IsDateSection(kind);
        int v = 0;
        if (part.letters) {
            const std::vector<int> names = NamesStartingWithTyped(kind, part.text);
            if (names.empty()) return Entry::Refused;
            if (names.size() > 1) {
                if (part.closed) return Entry::Refused;
                open = true;
                continue;
            }
            v = names.front();
        } else if (!part.text.empty()) {
            v = std::stoi(part.text);
            const SectionRange r = RangeOfSection(kind);
            const int digits = int(part.text.size());
            const bool complete = part.closed || digits == SectionWidth(kind);
            // A year is read once all its digits are there.
            const bool partYear = (kind == SectionKind::Year4 || kind == SectionKind::Year2) && !complete;
            if (v < r.low || v > r.high || partYear) {
                if (complete || !CanCompleteSection(v, digits, SectionWidth(kind), r)) return Entry::Refused;
                open = true;
                continue;
            }
        } else if (IsDateSection(kind)) {
            continue;  // an empty date section keeps its value
        }
        switch (kind) {
        case SectionKind::Day: day = v; break;
        case SectionKind::Month:
        case SectionKind::MonthName: month = v; break;
        case SectionKind::Year4: year = v; break;
        case SectionKind::Year2: year = year / 100 * 100 + v; break;
        case SectionKind::Hour24:
        case SectionKind::Hour12: hour = v; break;
        case SectionKind::Minute: minute = v; break;
        case SectionKind::Second: second = v; break;
        case SectionKind::Msec: msec = v; break;
        case SectionKind::AmPm: pm = v == 2; break;
        }
    }
    bool twelveHours = false;
    for (SectionKind k : sections) twelveHours = twelveHours || k == SectionKind::Hour12;
    if (twelveHours) hour = hour % 12 + (pm ? 12 : 0);
    const QDate typedDate(year, month, day);
    if (!typedDate.isValid()) {
        // The 29th of February before its year, the 31st before its month:
        // not complete yet while a date section after them is to come.
        bool toCome = false;
        for (size_t s = next; s < sections.size(); ++s) toCome = toCome || IsDateSection(sections[s]);
        return open || toCome ? Entry::Open : Entry::Refused;
    }
    if (open) return Entry::Open;
    const QTime time = timeTyped ? QTime(hour, minute, second, msec) : start.time();
    value = QDateTime(typedDate, time.isValid() ? time : QTime(0, 0), Qt::UTC);
    return Entry::Held;
}

void DateTimeField::ShowText(const QString& text)
{
    if (!m_line || m_line->text() == text) return;
    // Unseen by the edit, which would read the text back as its value, and
    // past its validator, which would make "2/29/25" a 28th.
    const QSignalBlocker blocker(m_line);
    const QValidator* validator = m_line->validator();
    m_line->setValidator(nullptr);
    m_line->setText(text);
    m_line->setValidator(validator);
}

void DateTimeField::Changed()
{
    if (m_changed) m_changed();
}

void DateTimeField::Apply(bool refused)
{
    QDateTime value;
    m_state = refused ? Entry::Refused : Read(displayFormat(), m_typed, m_start, value);
    if (m_state == Entry::Held && (value < minimumDateTime() || value > maximumDateTime())) m_state = Entry::Refused;
    m_applying = true;
    if (m_state != Entry::Held) {
        ShowText(QString::fromStdString(m_typed));
    } else {
        setDateTime(value);
        ShowText(dateTime().toString(displayFormat()));
    }
    m_applying = false;
    Changed();
}

void DateTimeField::StartAgain()
{
    if (m_state != Entry::Held) ShowText(dateTime().toString(displayFormat()));
    m_typed.clear();
    m_state = Entry::Held;
}

bool DateTimeField::EntriesHeld(QWidget* window)
{
    if (!window) return true;
    QList<DateTimeField*> fields = window->findChildren<DateTimeField*>();
    if (auto* self = dynamic_cast<DateTimeField*>(window)) fields.prepend(self);
    for (DateTimeField* field : fields) {
        if (field->IsValid() || !field->isEnabled() || !field->isVisibleTo(window)) continue;
        PromptService::MessageBeep(MB_OK);
        field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool DateTimeField::Holds(const QWidget* editor)
{
    const auto* field = dynamic_cast<const DateTimeField*>(editor);
    return !field || field->IsValid();
}

bool DateTimeField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_line) {
        // A click in the field starts a new entry; a refused one stays to
        // be corrected.
        if (event->type() == QEvent::MouseButtonPress && m_state == Entry::Held) m_typed.clear();
        return false;
    }
    if (watched != this) return false;
    if (event->type() == QEvent::FocusIn) {
        if (m_state == Entry::Held) {
            m_typed.clear();
            return false;
        }
        // Coming back to a refused entry finds it as it was left: the edit
        // takes its focus, then the field reads the entry again.
        removeEventFilter(this);
        QCoreApplication::sendEvent(this, event);
        installEventFilter(this);
        ShowText(QString::fromStdString(m_typed));
        return true;
    }
    if (event->type() == QEvent::FocusOut && m_state != Entry::Held && m_line) {
        // The edit would write its value over the refused entry on leaving.
        QCoreApplication::sendEvent(m_line, event);
        update();
        return true;
    }
    if (event->type() != QEvent::KeyPress || isReadOnly()) return false;
    return FilterKey(static_cast<QKeyEvent*>(event));
}

bool DateTimeField::FilterKey(QKeyEvent* key)
{
    const QString text = key->text();
    const bool typed = text.size() == 1 && text[0].unicode() < 128 && text[0].isPrint() &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed) {
        if (m_typed.empty()) {
            // A field showing no value yet starts from today.
            const bool none = !specialValueText().isEmpty() && dateTime() == minimumDateTime();
            m_start = none ? QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC) : dateTime();
        }
        // Once refused, an entry stays refused until it is corrected.
        const bool refused = m_state == Entry::Refused;
        m_typed += static_cast<char>(text[0].toLatin1());
        Apply(refused);
        if (m_state == Entry::Refused) PromptService::MessageBeep(MB_OK);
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
        // The edit would take its value back on Enter; a refused entry
        // stays (the window offers no OK for it).
        return m_state != Entry::Held;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab leaves the field, as it leaves an edit: the edit would step to
        // its next section, where the next keys would go on with the entry
        // (or write its value over a refused one).
        QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    // Arrows and the other keys of the edit start a new entry from the
    // value the field holds.
    StartAgain();
    Changed();
    return false;
}

void DateTimeField::changeEvent(QEvent* event)
{
    QDateTimeEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange) ShowReadOnly(isReadOnly());
}

void DateTimeField::ShowReadOnly(bool readOnly)
{
    // No buttons to press and the window's grey, as a read-only edit has;
    // the calendar's arrow goes too.
    setButtonSymbols(readOnly ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    const char* const popupProperty = "qelCalendarPopupWhenEditable";
    if (readOnly) {
        if (!property(popupProperty).isValid()) setProperty(popupProperty, calendarPopup());
        setCalendarPopup(false);
    } else if (property(popupProperty).isValid()) {
        setCalendarPopup(property(popupProperty).toBool());
        setProperty(popupProperty, QVariant());
    }
    QPalette p = palette();
    if (readOnly && m_ownGround) {
        m_ground = p.color(QPalette::Base);
        m_ownGround = false;
        p.setColor(QPalette::Base, p.color(QPalette::Window));
    } else if (!readOnly && !m_ownGround) {
        p.setColor(QPalette::Base, m_ground);
        m_ownGround = true;
    }
    setPalette(p);
}
