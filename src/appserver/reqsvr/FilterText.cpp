/*
 * Turns a filter text into an SQL condition in which every value is a "?" parameter. The text is
 * first cut into tokens; a recursive-descent parser then checks them against the allowed fields
 * while it writes the SQL and collects the values side by side. What the text says reaches the SQL
 * only as a field's own expression, a known keyword or operator, or a bound value. A refusal at
 * any depth is thrown as one exception type and leaves parse as nullopt with a reason. The caller
 * puts sql() into its statement and then calls bind, which relies on values and "?" standing in
 * the same order.
 */
#include "FilterText.h"

#include <cctype>
#include <stdexcept>

#include "SqliteDb.h"

namespace {

struct Token {
    enum Kind { Word, Number, Text, Punct, End };
    Kind kind = End;
    std::string text;  // a word or punctuation as written; a text without its quotes
    int64_t number = 0;
};

// Thrown by the tokenizer and the parser alike and caught in FilterText::parse, so that no
// function in between has to hand an error back. Its text becomes the reason the caller gets.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The dot counts as part of a word, so "f._PriorityID" is one token and can be compared whole with
// a field's name. The cast is needed because isalnum is undefined for negative char values.
bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The list ends with an End token even for an empty text; the parser looks at its current token
// without a bounds check and relies on that.
std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '\'') {
            Token t{Token::Text, "", 0};
            // A doubled quote yields one quote and a single one closes the text: 'O''BRIEN%'
            // becomes O'BRIEN%. The break skips the loop's own increment, so the closing quote is
            // stepped over just before it.
            for (++i;; ++i) {
                if (i >= s.size()) throw Refused("a quoted text is not closed");
                if (s[i] == '\'') {
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        t.text += '\'';
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    t.text += s[i];
                }
            }
            out.push_back(std::move(t));
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            size_t j = i + 1;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            // Letters, "_" and the dot may not follow the digits, so "12ab" and "1.5" are both
            // refused instead of being split into two tokens.
            if (j < s.size() && wordChar(s[j])) throw Refused("\"" + std::string(s.substr(i, j - i + 1)) + "\" is no number");
            // The length includes a minus sign. At most 18 characters fit an int64_t, so stoll
            // cannot throw out_of_range, which parse does not catch.
            if (j - i > 18) throw Refused("a number of more than 18 digits");
            out.push_back({Token::Number, std::string(s.substr(i, j - i)), std::stoll(std::string(s.substr(i, j - i)))});
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t j = i;
            while (j < s.size() && wordChar(s[j])) ++j;
            out.push_back({Token::Word, std::string(s.substr(i, j - i)), 0});
            i = j;
        } else if (c == '<' || c == '>' || c == '!') {
            std::string op(1, c);
            // Two-character operators are taken whole, so ">=5" becomes ">=" and 5 rather than ">"
            // and a stray "=".
            if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) op += s[i + 1];
            if (op == "!") throw Refused("\"!\" alone");
            out.push_back({Token::Punct, op, 0});
            i += op.size();
        } else if (c == '=' || c == '(' || c == ')' || c == ',') {
            out.push_back({Token::Punct, std::string(1, c), 0});
            ++i;
        } else {
            // Semicolons, double quotes, line breaks and a minus sign without a digit behind it
            // all end here.
            throw Refused(std::string("the character '") + c + "'");
        }
    }
    out.push_back({});
    return out;
}

class Parser {
public:
    // The parser keeps references to the fields and to the SQL and values it fills, so these must
    // outlive it. Both outputs have to be empty at the start; states() tells its first value by
    // that.
    Parser(std::vector<Token> tokens, const std::vector<FilterField>& fields, std::string& sql,
           std::vector<StoreValue>& values)
        : m_t(std::move(tokens)), m_fields(fields), m_sql(sql), m_values(values) {}

    void where() {
        expression(0);
        expectEnd();
    }

    void like() {
        expectWord("LIKE");
        const Token& t = next();
        if (t.kind != Token::Text) throw Refused("LIKE takes a quoted pattern");
        m_sql = field(0).sql + " LIKE ?";
        m_values.push_back(StoreValue::ofText(t.text));
        expectEnd();
    }

    void range() {
        const FilterField& f = field(0);
        if (f.kind != FilterField::Number) throw Refused("a range of a text field");
        if (isWord("BETWEEN")) {
            ++m_at;
            // The two numbers are read in statements of their own, which fixes their order:
            // "BETWEEN 3 AND 7" binds 3, then 7. The bounds are not compared with each other.
            const int64_t low = number();
            expectWord("AND");
            const int64_t high = number();
            m_sql = f.sql + " BETWEEN ? AND ?";
            m_values = {StoreValue::ofLong(low), StoreValue::ofLong(high)};
        } else {
            const Token& op = next();
            if (op.kind != Token::Punct || (op.text != ">=" && op.text != "<="))
                throw Refused("a range is BETWEEN n AND m, >=n or <=n");
            m_sql = f.sql + " " + op.text + " ?";
            m_values = {StoreValue::ofLong(number())};
        }
        expectEnd();
    }

    void states() {
        const FilterField& f = field(0);
        if (f.kind != FilterField::Number) throw Refused("states of a text field");
        if (isPunct("=")) {
            ++m_at;
            m_sql = f.sql + " = ?";
            m_values = {StoreValue::ofLong(number())};
        } else {
            m_sql = f.sql + " IN (";
            do {
                // There are no values only in the first round; in later ones the loop came back
                // because of a comma, which is stepped over here. "1,2,3" gives "IN (?, ?, ?)",
                // and "1," is refused because number() then meets End.
                if (!m_values.empty()) ++m_at;
                if (m_values.size() == FilterText::kMaxList) throw Refused("too many states");
                m_sql += m_values.empty() ? "?" : ", ?";
                m_values.push_back(StoreValue::ofLong(number()));
            } while (isPunct(","));
            m_sql += ")";
        }
        expectEnd();
    }

private:
    const Token& peek() const { return m_t[m_at]; }
    const Token& next() {
        // End is not stepped over, so m_at stays within the list however often this is called. The
        // reference remains valid because the token list does not change after construction.
        const Token& t = m_t[m_at];
        if (t.kind != Token::End) ++m_at;
        return t;
    }
    bool isWord(const char* w) const { return peek().kind == Token::Word && upper(peek().text) == w; }
    bool isPunct(const char* p) const { return peek().kind == Token::Punct && peek().text == p; }
    void expectWord(const char* w) {
        if (!isWord(w)) throw Refused(std::string("expected ") + w);
        ++m_at;
    }
    void expectPunct(const char* p) {
        if (!isPunct(p)) throw Refused(std::string("expected \"") + p + "\"");
        ++m_at;
    }
    void expectEnd() {
        if (peek().kind != Token::End) throw Refused("\"" + peek().text + "\" after the end of the filter");
    }
    const FilterField& field(size_t i) const {
        if (i >= m_fields.size()) throw Refused("no field to filter");
        return m_fields[i];
    }
    int64_t number() {
        const Token& t = next();
        if (t.kind != Token::Number) throw Refused("expected a number");
        return t.number;
    }
    // A value for the field: a number for a number field, a text for a text field.
    void value(const FilterField& f) {
        // Each call adds one value and one "?", which keeps the two in step. A word fits neither
        // branch, so a field cannot be compared with another field.
        const Token& t = next();
        if (f.kind == FilterField::Number && t.kind == Token::Number) {
            m_values.push_back(StoreValue::ofLong(t.number));
        } else if (f.kind == FilterField::Text && t.kind == Token::Text) {
            m_values.push_back(StoreValue::ofText(t.text));
        } else {
            throw Refused(std::string("field ") + f.name + " takes " +
                          (f.kind == FilterField::Number ? "a number" : "a quoted text"));
        }
        m_sql += "?";
    }

    // AND and OR are written in the order read, without added parentheses, so SQL's own precedence
    // applies: AND binds tighter than OR.
    void expression(size_t depth) {
        term(depth);
        while (isWord("AND") || isWord("OR")) {
            m_sql += " " + upper(next().text) + " ";
            term(depth);
        }
    }

    void term(size_t depth) {
        // One NOT is taken per condition or group. A second one would be read as a field name and
        // refused unless a field is called that.
        if (isWord("NOT")) {
            ++m_at;
            m_sql += "NOT ";
        }
        if (isPunct("(")) {
            // Bounds the recursion between term and expression, and with it the stack: 16 open
            // levels pass, the 17th is refused.
            if (depth + 1 > FilterText::kMaxDepth) throw Refused("parentheses nested too deep");
            ++m_at;
            m_sql += "(";
            expression(depth + 1);
            expectPunct(")");
            m_sql += ")";
            return;
        }
        // Counts comparisons over the whole text, not per group. A parenthesised group has
        // returned above and counts only through its contents.
        if (++m_terms > FilterText::kMaxTerms) throw Refused("too many conditions");
        const Token& name = next();
        if (name.kind != Token::Word) throw Refused("expected a field");
        const FilterField* f = nullptr;
        // The search runs to the end, so of two fields with the same name the last one is used.
        for (const auto& candidate : m_fields)
            if (upper(candidate.name) == upper(name.text)) f = &candidate;
        if (!f) throw Refused("no field \"" + name.text + "\"");
        m_sql += f->sql;
        bool negated = false;
        // A NOT behind the field is accepted before IN and LIKE only; with BETWEEN or an operator
        // it falls through to the refusal at the end.
        if (isWord("NOT")) {
            ++m_at;
            negated = true;
        }
        if (isWord("IN")) {
            ++m_at;
            expectPunct("(");
            m_sql += negated ? " NOT IN (" : " IN (";
            for (size_t n = 0;; ++n) {
                // The 257th value is refused. An empty list is refused too, since value() meets
                // the closing parenthesis.
                if (n == FilterText::kMaxList) throw Refused("too many values in a list");
                if (n) m_sql += ", ";
                value(*f);
                if (!isPunct(",")) break;
                ++m_at;
            }
            expectPunct(")");
            m_sql += ")";
        } else if (isWord("LIKE")) {
            ++m_at;
            if (f->kind != FilterField::Text) throw Refused("LIKE of a number field");
            m_sql += negated ? " NOT LIKE " : " LIKE ";
            value(*f);
        } else if (!negated && isWord("BETWEEN")) {
            ++m_at;
            if (f->kind != FilterField::Number) throw Refused("BETWEEN of a text field");
            m_sql += " BETWEEN ";
            value(*f);
            // This AND belongs to BETWEEN and must be consumed here, or expression() would take it
            // for the start of another condition.
            expectWord("AND");
            m_sql += " AND ";
            value(*f);
        } else if (!negated && peek().kind == Token::Punct && peek().text != "(" && peek().text != ")" &&
                   peek().text != ",") {
            const std::string op = next().text;
            m_sql += " " + (op == "!=" ? std::string("<>") : op) + " ";
            value(*f);
        } else {
            throw Refused("expected a comparison after " + name.text);
        }
    }

    std::vector<Token> m_t;
    size_t m_at = 0;
    size_t m_terms = 0;
    const std::vector<FilterField>& m_fields;
    std::string& m_sql;
    std::vector<StoreValue>& m_values;
};

}  // namespace

std::optional<FilterText> FilterText::parse(Form form, std::string_view text, const std::vector<FilterField>& fields,
                                            std::string& why) {
    FilterText out;
    try {
        // Checked before tokenizing, so the work and memory spent on an overlong text stay small.
        if (text.size() > kMaxText) throw Refused("longer than " + std::to_string(kMaxText) + " characters");
        if (form != Form::Where && fields.size() != 1) throw Refused("this form filters one field");
        Parser p(tokenize(text), fields, out.m_sql, out.m_values);
        switch (form) {
        case Form::Where: p.where(); break;
        case Form::Like: p.like(); break;
        case Form::Range: p.range(); break;
        case Form::States: p.states(); break;
        }
    } catch (const Refused& e) {
        why = e.what();
        return std::nullopt;
    }
    return out;
}

void FilterText::bind(SqliteStatement& st, int first) const {
    int i = first;
    for (const auto& v : m_values) {
        // The i-th value goes to parameter first + i, counted from 0: with first 3, two values
        // take 3 and 4. The caller's own parameters must keep clear of that range.
        if (v.type == StoreValue::String) st.bind(i++, std::string_view(v.s));
        else st.bind(i++, v.i);
    }
}
