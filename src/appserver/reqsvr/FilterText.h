#pragma once
// The filter texts that server methods receive from the console's views, read
// by one strict parser over a list of allowed fields, and turned into SQL of
// our own text with every value bound:
//
//   Where   a where clause: comparisons (= <> != < > <= >=) of a field with a
//           number or a quoted text ('' stands for a quote), field [NOT] IN
//           (values), field [NOT] LIKE 'pattern', field BETWEEN n AND m,
//           joined by AND and OR, negated by NOT, grouped by parentheses
//           ("(f._PriorityID>=1 and f._DISCOVERY_IND in ('MON', 'AUTO'))")
//   Like    LIKE 'pattern' ("LIKE 'O''BRIEN%'")
//   Range   BETWEEN n AND m, >=n or <=n ("BETWEEN 3 AND 7")
//   States  =n, or n,m,... ("=12", "1,2,3")
//
// Like, Range and States filter the one field they are given. Keywords and
// field names are read without regard to case. Anything else (another
// field, a field compared with a field, a comment, a semicolon, a quote left
// open, a number for a text field or a text for a number field) is refused.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StoreTypes.h"

class SqliteStatement;

struct FilterField {
    enum Kind { Number, Text };
    std::string name;  // as the filter text writes it ("f._PriorityID")
    std::string sql;   // our own SQL expression for it
    Kind kind = Text;
};

class FilterText {
public:
    enum class Form { Where, Like, Range, States };

    static constexpr size_t kMaxText = 4096;
    static constexpr size_t kMaxDepth = 16;
    static constexpr size_t kMaxTerms = 64;
    static constexpr size_t kMaxList = 256;

    // The filter of `text`; nullopt (and why) when the text is not one of
    // the form over the fields.
    static std::optional<FilterText> parse(Form form, std::string_view text, const std::vector<FilterField>& fields,
                                           std::string& why);

    // A condition in SQL, with "?" for each value.
    const std::string& sql() const { return m_sql; }
    const std::vector<StoreValue>& values() const { return m_values; }
    // Binds the values to the statement's parameters from `first` on.
    void bind(SqliteStatement& st, int first) const;

private:
    std::string m_sql;
    std::vector<StoreValue> m_values;
};
