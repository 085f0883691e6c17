#pragma once
// The time periods of the history views ("TIMP"). Their bounds are not kept:
// they are computed whenever a period is read, in the server's local time,
// which is the naive time the model carries. A period's "PeriodDays" says
// how many calendar days it covers, ending with today: 1 is today from local
// midnight, 7 the last seven calendar days (whatever their lengths across a
// change of the clocks). A period without "PeriodDays", or with 0, is a
// fixed one: it has the bounds it keeps ("All" keeps none).
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "StoreTypes.h"

class ReqSvrStore;

namespace TimePeriods {
constexpr const char* kClass = "TIMP";

// The bounds of a period of `days` calendar days ending with the day of
// `localNow`: from its first midnight to 23:59:59 of today. No bounds (values
// of type None) for 0 days or fewer.
struct Bounds {
    StoreValue min, max;
};
Bounds boundsOf(int64_t days, const std::tm& localNow);

// A system time of a naive time written "YYYY-MM-DD hh:mm:ss", the one
// form in which times travel to the server's methods; nullopt for any other
// text or a day that is not on the calendar.
std::optional<StoreValue> parseNaiveTime(const std::string& text);

// For a rolling period: its fields with the computed bounds in place of
// any kept ones. Other objects' fields are left as they are.
void computeFields(const ReqSvrStore& store, const StoreObject& obj, std::vector<StoreField>& fields, std::time_t now);

// For a rolling period's bound: the computed value. Other attributes and
// objects leave `value` as it is.
void computeField(const ReqSvrStore& store, const StoreObject& obj, int32_t attrId, std::time_t now,
                  std::optional<StoreValue>& value);
}  // namespace TimePeriods
