/*
 * Keeps texts by id in two maps, one for the application and one for libraries, and builds
 * messages from them. Static Entries objects fill the maps through Add, and lookups copy the text
 * out under the same mutex. The formatting functions fetch a text first and then replace its
 * inserts, so an unknown id ends as an empty string.
 */
#include "StringTable.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<UINT, QELString> texts;    // the application's
    std::unordered_map<UINT, QELString> library;  // the libraries'
};

// Entries in other source files may be constructed before this file's statics, so the table is
// created at the first call.
Table& TheTable() {
    static Table table;
    return table;
}

const StringTable::Entries s_frameworkStrings{{
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_REAL, "Please enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_REAL_RANGE, "Please enter a number between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
}, StringTable::Owner::Library};

}  // namespace

void StringTable::Add(UINT id, const char* text, Owner owner) {
    Table& t = TheTable();
    // A second Add of an id with the same owner replaces the earlier text.
    std::lock_guard<std::mutex> lock(t.mutex);
    (owner == Owner::Library ? t.library : t.texts)[id] = QELString(text);
}

namespace {
// The caller must hold the table's mutex. On a miss the text is left untouched.
bool FindText(const std::unordered_map<UINT, QELString>& texts, UINT id, QELString& text) {
    auto it = texts.find(id);
    if (it == texts.end()) return false;
    text = it->second;
    return true;
}
}  // namespace

bool StringTable::Lookup(UINT id, QELString& text) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    return FindText(t.texts, id, text) || FindText(t.library, id, text);
}

bool StringTable::LookupApplication(UINT id, QELString& text) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    return FindText(t.texts, id, text);
}

bool StringTable::Contains(UINT id) {
    QELString ignored;
    return Lookup(id, ignored);
}

StringTable::Entries::Entries(std::initializer_list<std::pair<UINT, const char*>> entries, Owner owner) {
    for (const auto& [id, text] : entries) StringTable::Add(id, text, owner);
}

QELString LoadString(UINT id) {
    QELString text;
    StringTable::Lookup(id, text);
    return text;
}

BOOL LoadString(QELString& text, UINT id) { return StringTable::Lookup(id, text) ? TRUE : FALSE; }

QELString FormatMessageText(const QELString& format, const std::vector<QELString>& args) {
    QELString out;
    const size_t n = format.size();
    for (size_t i = 0; i < n; ++i) {
        char c = format[i];
        // A percent sign at the very end has nothing to select and is kept, as in "50%".
        if (c != '%' || i + 1 >= n) {
            out.push_back(c);
            continue;
        }
        char next = format[i + 1];
        if (next == '0') break;
        if (next == 'n') {
            out.push_back('\n');
            ++i;
            continue;
        }
        if (next < '1' || next > '9') {
            // "%%", "%!", "%." and the like stand for the character itself.
            out.push_back(next);
            ++i;
            continue;
        }
        // At most two digits are read, so "%123" is argument 12 followed by a "3". In "%1!s! of
        // %2" with "3" and "10", j moves past "!s!" and the result is "3 of 10".
        size_t j = i + 1;
        unsigned index = 0;
        while (j < n && format[j] >= '0' && format[j] <= '9' && j < i + 3) index = index * 10 + (format[j++] - '0');
        if (j < n && format[j] == '!') {
            size_t close = format.find('!', j + 1);
            if (close != std::string::npos) j = close + 1;
        }
        // A number beyond the arguments inserts nothing. Inserted text is not scanned again, so
        // percent signs in it survive.
        if (index >= 1 && index <= args.size()) out.append(args[index - 1]);
        i = j - 1;
    }
    return out;
}

QELString FormatString(UINT id, const std::vector<QELString>& args) {
    return FormatMessageText(LoadString(id), args);
}

QELString FormatStringV(UINT id, ...) {
    QELString format = LoadString(id);
    va_list ap;
    va_start(ap, id);
    va_list copy;
    va_copy(copy, ap);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The first pass only measures, on a copy, since a va_list cannot be read twice. "%d rows"
    // with 12 measures 7, and the second pass is given 8 for the closing zero. The arguments must
    // match the conversions in the table's text.
    int len = std::vsnprintf(nullptr, 0, format.c_str(), copy);
    va_end(copy);
    QELString out;
    if (len > 0) {
        out.resize(static_cast<size_t>(len));
        std::vsnprintf(&out[0], static_cast<size_t>(len) + 1, format.c_str(), ap);
    }
#pragma GCC diagnostic pop
    va_end(ap);
    return out;
}
