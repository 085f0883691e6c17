#pragma once
// The fields of a scheduled task record as the task dialog and its
// frequency forms read and write them: whole numbers by attribute name,
// dates as YYYYMMDD and times of day as HHMMSS. Midnight (0) is a time like
// any other; a date of 0 is no date.
#include <QDate>
#include <QTime>
#include <cstdint>
#include <optional>

#include "QELString.h"

class QELLOBObj;
class QELVFieldV;
class QSpinBox;
class CWnd;

namespace TaskFields {
// The value of a whole-number attribute of the task; none when the task
// has no value for it.
std::optional<int32_t> Number(const QELLOBObj& task, const char* name);
QELString Text(const QELLOBObj& task, const char* name);
// The text of the attribute among fields read before; empty without one.
QELString Text(const QELVFieldV& fields, const char* name);
// The values the task holds now of every attribute the task dialog and its
// frequency forms write (read through the task, which fetches what it has
// not read yet or keeps packed); an attribute without a value is left out.
QELVFieldV Written(const QELLOBObj& task);
void Append(QELVFieldV& fields, const char* name, int32_t value);
void AppendText(QELVFieldV& fields, const char* name, const QELString& value);

// A null time for a value that is no time of day; 0 is midnight.
QTime TimeOf(int32_t hhmmss);
// A null date for 0 or a value that is no date.
QDate DateOf(int32_t yyyymmdd);
int32_t HHMMSS(const QTime& t);
int32_t YYYYMMDD(const QDate& d);

// True when the tag lets operators run the task: it begins with
// "operator" in any letter case.
bool OperatorMayRun(const QELString& tag);

constexpr int32_t kNoEndDate = 99991231;
constexpr int32_t kEndOfDay = 235959;
}  // namespace TaskFields
