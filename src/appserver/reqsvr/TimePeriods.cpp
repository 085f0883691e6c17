/*
 * Turns a rolling period's count of days into two system times, its first midnight and 23:59:59 of
 * today, by the local clock for the moment passed in. computeFields and computeField both go
 * through periodBounds, which yields nothing for an object of another class or without a positive
 * whole "PeriodDays"; they then leave their argument untouched. systemTime builds the values for
 * the bounds and for parseNaiveTime alike. No state is kept between calls.
 */
#include "TimePeriods.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "BatchMethods.h"
#include "ReqSvrStore.h"

namespace TimePeriods {
namespace {

// A system time of the parts; the day of the week is set by moving it by no
// minutes, which also checks the day against the calendar.
std::optional<StoreValue> systemTime(int year, int month, int day, int hour, int minute, int second)
{
    const std::array<int, 8> parts = {year, month, 0, day, hour, minute, second, 0};
    std::string bytes(16, '\0');
    // Each part takes two bytes, the low one first: the year 2024 is 0x07E8 and is stored as E8
    // 07.
    for (size_t i = 0; i < parts.size(); ++i) {
        bytes[2 * i] = static_cast<char>(parts[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((parts[i] >> 8) & 0xFF);
    }
    return BatchMethods::addMinutes(StoreValue::ofText(bytes, StoreValue::SystemTime), 0);
}

StoreValue dayAt(const std::tm& t, int hour, int minute, int second)
{
    return systemTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, hour, minute, second).value_or(StoreValue());
}

std::optional<Bounds> periodBounds(const ReqSvrStore& store, const StoreObject& obj, std::time_t now)
{
    if (obj.cid != kClass) return std::nullopt;
    const auto days = store.stringToId("PeriodDays");
    const auto kept = days ? store.objAttr(obj.id, *days) : std::nullopt;
    if (!kept || !kept->isInteger() || kept->i <= 0) return std::nullopt;
    std::tm local{};
    localtime_r(&now, &local);
    return boundsOf(kept->i, local);
}

}  // namespace

std::optional<StoreValue> parseNaiveTime(const std::string& text)
{
    int v[6] = {};
    char tail = 0;
    // The seventh conversion catches a leftover character: seconds written "5x" make sscanf return
    // 7 and not 6.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':' ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &tail) != 6)
        return std::nullopt;
    for (char c : text)
        if (c != '-' && c != ' ' && c != ':' && (c < '0' || c > '9')) return std::nullopt;
    if (v[0] < 1601 || v[3] > 23 || v[4] > 59 || v[5] > 59) return std::nullopt;
    return systemTime(v[0], v[1], v[2], v[3], v[4], v[5]);
}

Bounds boundsOf(int64_t days, const std::tm& localNow)
{
    if (days <= 0) return {};
    constexpr int64_t kMaxDays = 100 * 366;
    const StoreValue midnight = dayAt(localNow, 0, 0, 0);
    // Today is one of the days, so 7 goes back 6 days, or 8640 minutes. The cap comes before the
    // multiplication, which a huge stored count would otherwise overflow.
    const auto first = BatchMethods::addMinutes(midnight, -(std::min(days, kMaxDays) - 1) * 24 * 60);
    return {first.value_or(StoreValue()), dayAt(localNow, 23, 59, 59)};
}

void computeFields(const ReqSvrStore& store, const StoreObject& obj, std::vector<StoreField>& fields, std::time_t now)
{
    const auto bounds = periodBounds(store, obj, now);
    if (!bounds) return;
    for (const auto& [name, value] : {std::pair{"MinDateTime", &bounds->min}, std::pair{"MaxDateTime", &bounds->max}}) {
        const auto id = store.stringToId(name);
        if (!id) continue;
        // The kept value goes even when the computed bound is None, so that no outdated bound
        // stays among the fields.
        std::erase_if(fields, [&](const StoreField& f) { return f.attrId == *id; });
        if (!value->isNone()) fields.push_back({*id, *value});
    }
    // The bounds were appended at the end; this puts them in their places by attribute id.
    std::sort(fields.begin(), fields.end(), [](const StoreField& a, const StoreField& b) { return a.attrId < b.attrId; });
}

void computeField(const ReqSvrStore& store, const StoreObject& obj, int32_t attrId, std::time_t now,
                  std::optional<StoreValue>& value)
{
    const auto bounds = periodBounds(store, obj, now);
    if (!bounds) return;
    // A name the store does not know gives an empty optional, which equals no attrId.
    for (const auto& [name, bound] : {std::pair{"MinDateTime", &bounds->min}, std::pair{"MaxDateTime", &bounds->max}})
        if (store.stringToId(name) == attrId)
            value = bound->isNone() ? std::nullopt : std::optional<StoreValue>(*bound);
}

}  // namespace TimePeriods
