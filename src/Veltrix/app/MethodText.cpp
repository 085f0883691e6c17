/*
 * Parses method texts in one scan that cuts items at separators outside quotes, then checks each
 * item and undoes its quoting. Split hands out names and value texts with a quoted flag; Value
 * later turns one such text into a variant, guided by that flag and the native type. Between the
 * two steps a caller can change a value's text without disturbing the split. Split skips the
 * method's name, which GetMethodName reads.
 */
#include "MethodText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace {

bool IsFloating(int nativeType)
{
    switch (nativeType) {
    case 59:   // real
    case 60:   // money
    case 62:   // float
    case 122:  // small money
        return true;
    default:
        return false;
    }
}

// The inside of a quoted value with doubled quotes undone; false when the
// value does not end with its closing quote or holds a lone quote.
bool Unquote(std::string_view raw, QELString& out)
{
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') return false;
    out.clear();
    for (size_t i = 1; i + 1 < raw.size(); ++i) {
        if (raw[i] != '"') {
            out += raw[i];
            continue;
        }
        // The bound keeps the closing quote from being taken as the second of a pair; "a""b" comes
        // out as a"b.
        if (i + 2 < raw.size() && raw[i + 1] == '"') {
            out += '"';
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

QELString MethodText::GetMethodName(const QELString& text)
{
    if (text.empty() || text[0] == ' ') return QELString();
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test:
    // "_DemoPing" gives from = 1 and the name DemoPing.
    const size_t from = text.rfind('_', 0) == 0 ? 1 : 0;
    // The name is the text's first item: it ends where the first parameter's
    // separator is, a blank or a comma.
    const size_t blank = text.find_first_of(" ,");
    return text.substr(from, blank == QELString::npos ? QELString::npos : blank - from);
}

// Parameters are appended: params is not cleared first, and after false it may still hold those
// read before the bad item.
bool MethodText::Split(const QELString& text, std::vector<MethodTextParam>& params)
{
    std::vector<QELString> items;
    QELString current;
    bool inQuotes = false;
    for (char c : text) {
        // A doubled quote flips the state twice, so the text after it still counts as quoted.
        if (c == '"') inQuotes = !inQuotes;
        if (!inQuotes && (c == ' ' || c == ',')) {
            items.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    if (inQuotes) return false;
    items.push_back(current);
    // Without this test the single empty item of an empty text would be refused below.
    if (text.empty()) return true;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].empty()) return false;
        if (i == 0) continue;  // the method's name
        const size_t eq = items[i].find('=');
        if (eq == QELString::npos) return false;
        MethodTextParam p;
        const std::string_view item(items[i]);
        const size_t at = item.front() == '@' ? 1 : 0;
        p.name = QELString(item.substr(at, eq - at));
        const std::string_view raw = item.substr(eq + 1);
        p.quoted = !raw.empty() && raw.front() == '"';
        if (p.quoted) {
            if (!Unquote(raw, p.value)) return false;
        } else {
            if (raw.find('"') != std::string_view::npos) return false;
            p.value = QELString(raw);
        }
        params.push_back(std::move(p));
    }
    return true;
}

bool MethodText::Value(const QELString& text, bool quoted, int nativeType, QELVariant& value)
{
    if (quoted) {
        value = QELVariant(text);
        return true;
    }
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    if (IsFloating(nativeType)) {
        const double d = std::strtod(begin, &end);
        // strtod also accepts "inf" and "nan", which the finite test turns away.
        if (end == begin || errno == ERANGE || !std::isfinite(d)) return false;
        value = QELVariant(d);
        return true;
    }
    const long n = std::strtol(begin, &end, 10);
    // long can be wider than 32 bits, so strtol's own range error does not cover the limits of
    // int32_t.
    if (end == begin || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return false;
    value = QELVariant(static_cast<int32_t>(n));
    return true;
}
