/*
 * Reads REGEDIT4 text into an ordered list of sections, answers and changes keys and values on
 * that list, and writes it back as text. Path arguments are normalised and then matched by a
 * linear scan that ignores case; a key above a section exists even without a section of its own.
 * Kept lines stand in the same item lists as values, so value lookups skip the raw items.
 * parseValueLine and appendValueLine must agree on the format, or a saved file reads back
 * differently. Pointers to sections and values last only until the document next changes.
 */
#include "QELRegDocument.h"

#include <algorithm>
#include <cstdio>

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && QELString::equalsNoCase(s.substr(0, prefix.size()), prefix);
}

// `path` is `key` itself or lies below it.
bool isAtOrBelow(std::string_view path, std::string_view key)
{
    // The empty key is the root, and every path lies below it.
    if (key.empty())
        return true;
    if (!startsWithNoCase(path, key))
        return false;
    // A shared prefix is not enough: "Soft\AB" starts with "Soft\A", but the next character is 'B'
    // and not a backslash, so it is a sibling. The size test comes first and keeps the index in
    // range.
    return path.size() == key.size() || path[key.size()] == '\\';
}

// Names that differ in case alone count as equal here, so the stable sorts below leave them in
// file order.
bool lessNoCase(const QELString& a, const QELString& b)
{
    return a.toLower() < b.toLower();
}

// Gives -1 for anything but a hexadecimal digit; callers test for a negative result before using
// it.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void skipBlanks(std::string_view s, size_t& pos)
{
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
        ++pos;
}

// A quoted text starting at s[pos] == '"'; \\ and \" are the escapes.
bool parseQuoted(std::string_view s, size_t& pos, QELString& out)
{
    // The caller has already seen the opening quote. On success pos ends just behind the closing
    // one, so the caller can check what follows.
    ++pos;
    out.clear();
    while (pos < s.size()) {
        char c = s[pos++];
        if (c == '"')
            return true;
        // A backslash before any other character stands for itself: "C:\temp" reads as C:\temp,
        // and appendQuoted later writes it with the backslash doubled.
        if (c == '\\' && pos < s.size() && (s[pos] == '\\' || s[pos] == '"'))
            c = s[pos++];
        out.push_back(c);
    }
    // The text ended inside the quotes; `out` holds the part read so far and must not be used.
    return false;
}

// Inverse of parseQuoted: a"b becomes "a\"b". Line breaks are not escaped, which is why
// appendValueLine sends such texts through appendBytes.
void appendQuoted(QELString& out, std::string_view s)
{
    out.push_back('"');
    for (char c : s) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

// Reads "01, 02,ff" into three bytes. Blanks may surround the commas, a blank or empty list is
// zero bytes, and a failure can leave the bytes read so far in `bytes`.
bool parseBytes(std::string_view s, std::vector<unsigned char>& bytes, QELString& error)
{
    bytes.clear();
    size_t pos = 0;
    skipBlanks(s, pos);
    if (pos == s.size())
        return true;
    // Each turn starts where a byte has to stand, so reaching the end here means a comma came
    // last, as in "01,".
    for (;;) {
        skipBlanks(s, pos);
        if (pos >= s.size()) {
            error = "a byte is missing after a comma";
            return false;
        }
        // A missing digit counts as a bad one: "1" gives hi 1 and lo -1 and is refused, without
        // reading past the end.
        int hi = pos < s.size() ? hexDigit(s[pos]) : -1;
        int lo = pos + 1 < s.size() ? hexDigit(s[pos + 1]) : -1;
        if (hi < 0 || lo < 0) {
            error = "bytes must be written as two hexadecimal digits separated by commas";
            return false;
        }
        bytes.push_back(static_cast<unsigned char>(hi * 16 + lo));
        pos += 2;
        skipBlanks(s, pos);
        if (pos == s.size())
            return true;
        if (s[pos] != ',') {
            error = "bytes must be written as two hexadecimal digits separated by commas";
            return false;
        }
        ++pos;
    }
}

// The loop variable is unsigned so that bytes from 0x80 up, as in UTF-8 text, compare above 0x20
// and stay in quoted form. A tab or an embedded zero does need the byte form.
bool needsHexText(std::string_view s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

void appendBytes(QELString& out, const unsigned char* p, size_t n)
{
    // Room for a comma, two digits and the terminating zero; the first byte goes without the
    // comma.
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", p[i]);
        out.append(buf);
    }
}

void appendValueLine(QELString& out, const QELRegValue& v)
{
    // The default value has the empty name and is written as @, since parseValueLine refuses "" as
    // a name.
    if (v.name.empty())
        out.push_back('@');
    else
        appendQuoted(out, v.name);
    out.push_back('=');
    switch (v.kind) {
    case QELRegValue::Text:
        if (needsHexText(v.text)) {
            // Texts with line breaks or control characters travel as bytes.
            out.append("hex(1):");
            // The size plus one takes in the terminating zero, which parseValueLine drops again: a
            // text of "a" and a line feed is written as hex(1):61,0a,00.
            appendBytes(out, reinterpret_cast<const unsigned char*>(v.text.c_str()), v.text.size() + 1);
        } else {
            appendQuoted(out, v.text);
        }
        break;
    case QELRegValue::Number: {
        char buf[24];
        // Padded to eight digits, so 10 is written as dword:0000000a.
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(v.number));
        out.append(buf);
        break;
    }
    case QELRegValue::Binary:
        // A negative type selects the plain form; type 2 is written as "hex(2):". Type 1 must not
        // occur in a Binary value, because it would read back as Text.
        if (v.hexType < 0) {
            out.append("hex:");
        } else {
            char buf[24];
            std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.hexType));
            out.append(buf);
        }
        appendBytes(out, v.bytes.data(), v.bytes.size());
        break;
    }
}

// Takes one logical line with its continuations already joined. It fills `v` while it goes, so
// after a false result `v` may be half set and has to be thrown away, as parse does.
bool parseValueLine(std::string_view s, QELRegValue& v, QELString& error)
{
    size_t pos = 0;
    skipBlanks(s, pos);
    if (pos < s.size() && s[pos] == '@') {
        v.name.clear();
        ++pos;
    } else if (pos < s.size() && s[pos] == '"') {
        if (!parseQuoted(s, pos, v.name)) {
            error = "the value name has no closing quote";
            return false;
        }
        if (v.name.empty()) {
            error = "an empty value name (write @ for the default value)";
            return false;
        }
    } else {
        error = "expected a key in brackets, a quoted value name or @";
        return false;
    }
    skipBlanks(s, pos);
    if (pos >= s.size() || s[pos] != '=') {
        error = "expected = after the value name";
        return false;
    }
    ++pos;
    skipBlanks(s, pos);
    std::string_view rest = s.substr(pos);
    if (!rest.empty() && rest[0] == '"') {
        size_t p = 0;
        v.kind = QELRegValue::Text;
        if (!parseQuoted(rest, p, v.text)) {
            error = "the text has no closing quote";
            return false;
        }
        // Only blanks may follow the closing quote; a trailing remark makes the line an error, and
        // parse then keeps it whole.
        skipBlanks(rest, p);
        if (p != rest.size()) {
            error = "unexpected characters after the text";
            return false;
        }
        return true;
    }
    if (startsWithNoCase(rest, "dword:")) {
        QELString digits = QELString(rest.substr(6)).strip();
        // Eight digits are the most that fit: "ffffffff" fills the 32 bits of n, and a ninth digit
        // would push the first one out. Fewer are fine, so "dword:a" is 10.
        if (digits.empty() || digits.size() > 8) {
            error = "dword: needs one to eight hexadecimal digits";
            return false;
        }
        uint32_t n = 0;
        for (char c : digits) {
            int d = hexDigit(c);
            if (d < 0) {
                error = "dword: needs one to eight hexadecimal digits";
                return false;
            }
            n = n * 16 + uint32_t(d);
        }
        v.kind = QELRegValue::Number;
        v.number = n;
        return true;
    }
    if (startsWithNoCase(rest, "hex:") || startsWithNoCase(rest, "hex(")) {
        // Wider than 32 bits so that -1, meaning no type given, differs from every type that eight
        // digits can express, ffffffff included.
        int64_t type = -1;
        // Index of the colon in either form: 3 in "hex:", one past the bracket in "hex(2):". The
        // bytes begin right after it.
        size_t p = 3;
        if (rest[3] == '(') {
            // The type is a 32-bit number: one to eight hexadecimal digits.
            constexpr size_t kMaxTypeDigits = 8;
            // In "hex(2):" the bracket closes at 5, which leaves 5 - 4 = 1 digit, and the colon is
            // at 6. A close of 4 is the empty "hex()". The npos test has to come first, because
            // the later tests calculate with `close`.
            size_t close = rest.find(')');
            if (close == std::string_view::npos || close == 4 || close - 4 > kMaxTypeDigits ||
                close + 1 >= rest.size() || rest[close + 1] != ':') {
                error = "hex(n): needs a hexadecimal type number";
                return false;
            }
            uint32_t n = 0;
            for (size_t i = 4; i < close; ++i) {
                int d = hexDigit(rest[i]);
                if (d < 0) {
                    error = "hex(n): needs a hexadecimal type number";
                    return false;
                }
                n = n * 16 + uint32_t(d);
            }
            type = n;
            p = close + 1;
        }
        std::vector<unsigned char> bytes;
        if (!parseBytes(rest.substr(p + 1), bytes, error))
            return false;
        if (type == 1) {
            // A text kept as bytes, normally ending in a zero byte.
            if (!bytes.empty() && bytes.back() == 0)
                bytes.pop_back();
            v.kind = QELRegValue::Text;
            // The length is passed along so that zero bytes inside the text survive.
            // "hex(1):61,62,00" becomes the text ab, which is written back in quotes because it
            // has no control characters.
            v.text = QELString(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return true;
        }
        v.kind = QELRegValue::Binary;
        v.hexType = type;
        v.bytes = std::move(bytes);
        return true;
    }
    error = "unknown data (expected \"text\", dword:, hex: or hex(n):)";
    return false;
}

}  // namespace

// Compares only the field that belongs to the kind, so leftovers in the others do not matter. The
// type counts for Binary: equal bytes under "hex:" and "hex(3):" are different values.
bool QELRegValue::operator==(const QELRegValue& o) const
{
    if (kind != o.kind || name != o.name)
        return false;
    switch (kind) {
    case Text:
        return text == o.text;
    case Number:
        return number == o.number;
    case Binary:
        return bytes == o.bytes && hexType == o.hexType;
    }
    return false;
}

QELRegDocument::QELRegDocument(QELString rootName, QELString shortRoot)
    : m_root(std::move(rootName)), m_shortRoot(std::move(shortRoot))
{
}

// Drops empty segments, so "\A\\B\" becomes "A\B" and a path of backslashes alone becomes the
// root, "". The case of the letters is kept; comparisons ignore it later.
QELString QELRegDocument::normalizePath(std::string_view path)
{
    QELString out;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('\\', pos);
        if (next == std::string_view::npos)
            next = path.size();
        if (next > pos) {
            if (!out.empty())
                out.push_back('\\');
            out.append(path.substr(pos, next - pos));
        }
        // When no backslash is left, this moves pos past the end and finishes the loop.
        pos = next + 1;
    }
    return out;
}

// Works in two passes: the text is cut into lines, then each line becomes a key, a value or a kept
// item. One bad line does not stop the rest from being read.
void QELRegDocument::parse(std::string_view text)
{
    m_preamble.clear();
    m_sections.clear();
    m_errors.clear();

    // Skips the UTF-8 byte order mark, which would otherwise make the first line differ from
    // REGEDIT4.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    // `lines` without the carriage return of CRLF files, for reading;
    // `verbatim` as they stand, for the lines that are kept.
    std::vector<std::string_view> lines, verbatim;
    // Both lists get one entry per line, blank ones too, so an index plus one is the line number
    // in the file.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        verbatim.push_back(line);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        pos = nl + 1;
    }

    // The item list that receives the next line. It points into m_sections, where adding a section
    // can move the others, so it is set again right after each ensureSection call.
    std::vector<Item>* holder = &m_preamble;
    bool lost = false;  // after a key line that could not be used
    bool headerSeen = false;
    // Appends to the current list, which keeps a raw line in its place between the values around
    // it.
    auto keepRaw = [&](QELString raw) {
        Item item;
        item.raw = true;
        item.rawText = std::move(raw);
        holder->push_back(std::move(item));
    };
    auto error = [&](size_t index, QELString message) {
        m_errors.push_back(Error{int(index + 1), std::move(message)});
    };

    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t first = i;
        QELString trimmed = QELString(lines[i]).strip();
        if (trimmed.empty())
            continue;
        // Only the first line that is not blank is checked. A proper header is not stored, since
        // toText writes its own; anything else is reported and then read like other lines.
        if (!headerSeen) {
            headerSeen = true;
            if (trimmed == "REGEDIT4")
                continue;
            error(i, "the file does not begin with REGEDIT4");
        }
        if (trimmed[0] == ';') {
            keepRaw(QELString(verbatim[i]));
            continue;
        }
        if (trimmed[0] == '[') {
            QELString message;
            // A lone "[" also fails here, as its last character is not a bracket that closes. So
            // `inner` is cut from at least two characters and its length cannot wrap.
            if (trimmed.back() != ']') {
                message = "the key has no closing bracket";
            } else {
                std::string_view inner(trimmed);
                inner = inner.substr(1, inner.size() - 2);
                size_t slash = inner.find('\\');
                std::string_view root = inner.substr(0, slash);
                if (!root.empty() && root[0] == '-') {
                    message = "a key deletion cannot stand in a hive file";
                } else if (QELString::equalsNoCase(root, m_root) || QELString::equalsNoCase(root, m_shortRoot)) {
                    // A key written twice gets its first section back, and the values of both
                    // places merge there. The root is not stored: "[HKLM\A]" gives the path "A"
                    // and is written back under m_root.
                    Section& section =
                        ensureSection(slash == std::string_view::npos ? std::string_view() : inner.substr(slash + 1));
                    holder = &section.items;
                    lost = false;
                    continue;
                } else {
                    message = QELString("the key is not under ") + m_root;
                }
            }
            error(i, message);
            // The bad key line stays in the list of the section before it. `lost` then keeps the
            // lines that follow from being taken as values of that section.
            keepRaw(QELString(verbatim[i]));
            lost = true;
            continue;
        }
        // A value line; "hex" data may go on over lines ending in a backslash.
        QELString logical = QELString(lines[i]).stripTrailing();
        // Collects the physical lines as written, so a value refused after joining is kept with
        // all its lines.
        QELString raw(verbatim[i]);
        auto continues = [&](size_t next) {
            // Continuation lines hold more bytes; a blank line, a key, a
            // value or a comment is never one.
            if (next >= lines.size())
                return false;
            QELString t = QELString(lines[next]).strip();
            return !t.empty() && t[0] != '[' && t[0] != '"' && t[0] != '@' && t[0] != ';';
        };
        // Joins "hex:01,\" and "  02,ff" to "hex:01,02,ff". The added line is stripped, so the
        // next turn sees its own last character. A backslash with no continuation after it stays
        // and is left to parseValueLine.
        while (!logical.empty() && logical.back() == '\\' && continues(i + 1)) {
            logical.pop_back();
            ++i;
            logical.append(QELString(lines[i]).strip());
            raw.append("\n").append(verbatim[i]);
        }
        if (lost) {
            keepRaw(std::move(raw));
            continue;
        }
        // The list is still the preamble, so no usable key has been read yet.
        if (holder == &m_preamble) {
            error(first, "a value before the first key");
            keepRaw(std::move(raw));
            continue;
        }
        QELRegValue value;
        QELString message;
        if (!parseValueLine(logical, value, message)) {
            // Reports the line where the value began; `i` may already be at its last continuation.
            error(first, message);
            keepRaw(std::move(raw));
            continue;
        }
        // A repeated name takes the place of the earlier value but brings its own data and
        // spelling. This keeps names unique within a section, on which findValue and deleteValue
        // rely when they stop at the first match.
        auto it = std::find_if(holder->begin(), holder->end(), [&](const Item& item) {
            return !item.raw && item.value.name.equalsNoCase(value.name);
        });
        if (it != holder->end()) {
            it->value = std::move(value);
        } else {
            Item item;
            item.value = std::move(value);
            holder->push_back(std::move(item));
        }
    }
}

namespace {
// A kept line that ends in a backslash was not continued when it was read
// (a blank line followed it); a blank line after it keeps it so.
void appendRaw(QELString& out, const QELString& raw)
{
    out.append(raw).append("\n");
    // Only the last physical line can run on into what follows. The carriage return and trailing
    // blanks come off first, as in parse, so a backslash before them is noticed too.
    size_t nl = raw.rfind('\n');
    std::string_view last = std::string_view(raw).substr(nl == QELString::npos ? 0 : nl + 1);
    if (!last.empty() && last.back() == '\r')
        last.remove_suffix(1);
    QELString end = QELString(last).stripTrailing();
    if (!end.empty() && end.back() == '\\')
        out.append("\n");
}
}  // namespace

// Kept lines come out as they were read, while values are written anew in one fixed form. Blank
// lines of the source are not stored; the ones written here separate the sections.
QELString QELRegDocument::toText() const
{
    QELString out("REGEDIT4\n\n");
    // The preamble holds nothing but raw items: parse adds values only once a key has been read.
    for (const Item& item : m_preamble)
        appendRaw(out, item.rawText);
    if (!m_preamble.empty())
        out.append("\n");
    for (const Section& section : m_sections) {
        out.append("[").append(m_root);
        if (!section.path.empty())
            out.append("\\").append(section.path);
        out.append("]\n");
        for (const Item& item : section.items) {
            if (item.raw) {
                appendRaw(out, item.rawText);
            } else {
                appendValueLine(out, item.value);
                out.append("\n");
            }
        }
        out.append("\n");
    }
    return out;
}

// Expects a normalised path, as stored paths are; "A\" would not match "A".
QELRegDocument::Section* QELRegDocument::findSection(std::string_view path)
{
    for (Section& s : m_sections)
        if (s.path.equalsNoCase(path))
            return &s;
    return nullptr;
}

const QELRegDocument::Section* QELRegDocument::findSection(std::string_view path) const
{
    return const_cast<QELRegDocument*>(this)->findSection(path);
}

// A new section goes to the end, which can move the others: a reference from an earlier call is no
// longer valid then.
QELRegDocument::Section& QELRegDocument::ensureSection(std::string_view path)
{
    QELString normal = normalizePath(path);
    if (Section* s = findSection(normal))
        return *s;
    m_sections.push_back(Section{normal, {}});
    return m_sections.back();
}

// With only a section for "A\B", the key "A" exists as well. The root exists even in an empty
// document.
bool QELRegDocument::keyExists(std::string_view path) const
{
    QELString normal = normalizePath(path);
    if (normal.empty())
        return true;
    for (const Section& s : m_sections)
        if (isAtOrBelow(s.path, normal))
            return true;
    return false;
}

// Adds a single section, since the keys above are implied by it. A key that is itself implied
// already exists, so the result is false and it gets no section.
bool QELRegDocument::createKey(std::string_view path)
{
    if (keyExists(path))
        return false;
    ensureSection(path);
    return true;
}

bool QELRegDocument::deleteKey(std::string_view path)
{
    QELString normal = normalizePath(path);
    // The root cannot be deleted.
    if (normal.empty() || !keyExists(normal))
        return false;
    // A key above that exists only through this one keeps existing.
    size_t slash = normal.rfind('\\');
    // Deleting "A\B" when it is the only section first gives "A" a section. Without a backslash
    // the parent is the root, which needs none.
    if (slash != std::string::npos)
        ensureSection(std::string_view(normal).substr(0, slash));
    // Comments and other kept lines inside the removed sections go with them.
    std::erase_if(m_sections, [&](const Section& s) { return isAtOrBelow(s.path, normal); });
    return true;
}

// Null when the key has no section or no such value. An implied key has no section and so no
// values.
const QELRegValue* QELRegDocument::findValue(std::string_view path, std::string_view name) const
{
    const Section* s = findSection(normalizePath(path));
    if (!s)
        return nullptr;
    for (const Item& item : s->items)
        if (!item.raw && item.value.name.equalsNoCase(name))
            return &item.value;
    return nullptr;
}

bool QELRegDocument::setValue(std::string_view path, const QELRegValue& value)
{
    Section& s = ensureSection(path);
    for (Item& item : s.items) {
        if (item.raw || !item.value.name.equalsNoCase(value.name))
            continue;
        QELRegValue updated = value;
        updated.name = item.value.name;  // the first spelling of the name stays
        // Compared after the stored spelling was copied in, so a name that differs only in case is
        // not a change.
        if (updated == item.value)
            return false;
        item.value = std::move(updated);
        return true;
    }
    Item item;
    item.value = value;
    // A bad key line kept in the section begins lines that belong to no key
    // when the file is read again: a new value goes before it.
    auto at = std::find_if(s.items.begin(), s.items.end(), [](const Item& i) {
        return i.raw && QELString(i.rawText).strip().rfind('[', 0) == 0;
    });
    // With the items A, a bad key line and B kept as raw text, the new value lands right behind A.
    // When there is no bad key line, `at` is the end.
    s.items.insert(at, std::move(item));
    return true;
}

// The section stays even when its last value goes, so the key still exists.
bool QELRegDocument::deleteValue(std::string_view path, std::string_view name)
{
    Section* s = findSection(normalizePath(path));
    if (!s)
        return false;
    auto it = std::find_if(s->items.begin(), s->items.end(),
                           [&](const Item& item) { return !item.raw && item.value.name.equalsNoCase(name); });
    if (it == s->items.end())
        return false;
    s->items.erase(it);
    return true;
}

// The default value appears as an empty name; an unknown key gives an empty list.
std::vector<QELString> QELRegDocument::valueNames(std::string_view path) const
{
    std::vector<QELString> names;
    if (const Section* s = findSection(normalizePath(path)))
        for (const Item& item : s->items)
            if (!item.raw)
                names.push_back(item.value.name);
    return names;
}

std::vector<QELString> QELRegDocument::subKeyNames(std::string_view path) const
{
    QELString key = normalizePath(path);
    std::vector<QELString> names;
    for (const Section& s : m_sections) {
        // The key's own section is not a subkey, so paths of the same length are passed over.
        if (!isAtOrBelow(s.path, key) || s.path.size() == key.size())
            continue;
        // For the key "A" and the path "A\B\C", begin is 2 and end is 3, which gives "B", even if
        // "A\B" has no section. Under the root there is no backslash to skip, so begin is 0.
        size_t begin = key.empty() ? 0 : key.size() + 1;
        size_t end = s.path.find('\\', begin);
        QELString name = s.path.substr(begin, end == QELString::npos ? QELString::npos : end - begin);
        // Several sections can lie below one subkey; it is listed once, in the spelling met first.
        bool known = std::any_of(names.begin(), names.end(), [&](const QELString& n) { return n.equalsNoCase(name); });
        if (!known)
            names.push_back(name);
    }
    std::stable_sort(names.begin(), names.end(), lessNoCase);
    return names;
}

// Paths are sorted and lowered, so neither the order of sections nor the case of keys shows.
// Values keep their order and spelling, so a reordering does change the text. Kept lines are left
// out, and a section without values still shows its heading.
QELString QELRegDocument::subtreeText(std::string_view path) const
{
    QELString key = normalizePath(path);
    std::vector<const Section*> sections;
    for (const Section& s : m_sections)
        if (isAtOrBelow(s.path, key))
            sections.push_back(&s);
    std::stable_sort(sections.begin(), sections.end(),
                     [](const Section* a, const Section* b) { return lessNoCase(a->path, b->path); });
    QELString out;
    for (const Section* s : sections) {
        out.append("[").append(s->path.toLower()).append("]\n");
        for (const Item& item : s->items) {
            if (item.raw)
                continue;
            appendValueLine(out, item.value);
            out.append("\n");
        }
    }
    return out;
}
