/*
 * Translates between task records, whose attributes are found by name, and the values the dialog
 * works with. Readers turn the name into an attribute id and then look up the field; an unknown
 * name, an absent field and a null field all count as no value. Writers append id and value pairs
 * to a field list, and the remaining functions pack and unpack dates and times as decimal digits.
 */
#include "TaskFields.h"

#include <QString>

#include "CQELAttributePage.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELVFieldV.h"

namespace TaskFields {

std::optional<int32_t> Number(const QELLOBObj& task, const char* name)
{
    const uint32_t id = CQELAttributePage::AttrId(name);
    const QELVField* f = id ? task.findAttribute(id) : nullptr;
    // An optional keeps a stored 0, which is midnight for a time, apart from a missing value.
    if (!f || f->isNull()) return std::nullopt;
    return static_cast<int32_t>(f->asLong());
}

QELString Text(const QELLOBObj& task, const char* name)
{
    const uint32_t id = CQELAttributePage::AttrId(name);
    const QELVField* f = id ? task.findAttribute(id) : nullptr;
    return f && !f->isNull() ? f->asString() : QELString();
}

QELString Text(const QELVFieldV& fields, const char* name)
{
    const uint32_t id = CQELAttributePage::AttrId(name);
    const QELVField* f = id ? fields.find(id) : nullptr;
    return f && !f->isNull() ? f->asString() : QELString();
}

QELVFieldV Written(const QELLOBObj& task)
{
    // What AppendTaskFields, the frequency forms' SaveToObj and the method
    // call write.
    static constexpr const char* kWritten[] = {
        "description",          "tagadditionalinfo",  "freqtype",           "freqsubtype",
        "freqinterval",         "freqrelativeinterval", "freqrecurrencefactor", "freqsubinterval",
        "activestarttimeofday", "activeendtimeofday", "activestartdate",    "activeenddate",
        "command"};
    QELVFieldV fields;
    QELLOBAppLock lock;  // each value copied before another console's change replaces it
    for (const char* name : kWritten) {
        const uint32_t id = CQELAttributePage::AttrId(name);
        const QELVField* f = id ? task.findAttribute(id) : nullptr;
        // The cast takes just the value part of the field, which is then paired with the id looked
        // up here.
        if (f && !f->isNull()) fields.push_back(QELVField(id, static_cast<const QELVariant&>(*f)));
    }
    return fields;
}

// A name without an attribute id adds nothing, and the caller is not told.
void Append(QELVFieldV& fields, const char* name, int32_t value)
{
    if (const uint32_t id = CQELAttributePage::AttrId(name)) fields.push_back(QELVField(id, QELVariant(value)));
}

void AppendText(QELVFieldV& fields, const char* name, const QELString& value)
{
    if (const uint32_t id = CQELAttributePage::AttrId(name)) fields.push_back(QELVField(id, QELVariant(value)));
}

// 93005 splits into 9, 930 % 100 = 30 and 5, giving 09:30:05. Digits outside the clock, such as
// 240000, give an invalid QTime.
QTime TimeOf(int32_t hhmmss)
{
    if (hhmmss < 0) return QTime();
    return QTime(hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
}

// 20240315 splits into 2024, 3 and 15; an impossible day such as 20240230 gives an invalid QDate.
QDate DateOf(int32_t yyyymmdd)
{
    if (yyyymmdd <= 0) return QDate();
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

// An invalid time also becomes 0, so the result alone cannot tell it from midnight.
int32_t HHMMSS(const QTime& t) { return t.isValid() ? t.hour() * 10000 + t.minute() * 100 + t.second() : 0; }

int32_t YYYYMMDD(const QDate& d) { return d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : 0; }

// Only the first eight characters count, so "Operators" passes and "oper" does not.
bool OperatorMayRun(const QELString& tag)
{
    return QString::fromStdString(tag).left(8).compare("operator", Qt::CaseInsensitive) == 0 &&
           QString::fromStdString(tag).size() >= 8;
}

}  // namespace TaskFields
