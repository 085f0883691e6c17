#include "MethodCallText.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The text of a quoted value starting at text[i] (the quote); i ends after
// the closing quote. False when the quote is not closed.
bool ReadQuoted(const QELString& text, size_t& i, QELString& value) {
    const char quote = text[i++];
    value.clear();
    while (i < text.size()) {
        if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                value += quote;
                i += 2;
                continue;
            }
            ++i;
            return true;
        }
        value += text[i++];
    }
    return false;
}

void SkipBlanks(const QELString& text, size_t& i) {
    while (i < text.size() && text[i] == ' ') ++i;
}

QELString ArgValueText(const MethodCallArg& a, char quote) {
    return a.quoted ? MethodCallText::Quote(a.value, quote) : a.value;
}

}  // namespace

bool MethodCallText::IsNumber(const QELString& text) {
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    int digits = 0, points = 0;
    for (; i < n; ++i) {
        if (IsDigit(text[i])) ++digits;
        else if (text[i] == '.' && ++points == 1) continue;
        else break;
    }
    if (digits == 0 || points > 1) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        int expDigits = 0;
        while (i < n && IsDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == n;
}

QELString MethodCallText::Quote(const QELString& value, char quote) {
    QELString out(1, quote);
    for (char c : value) {
        out += c;
        if (c == quote) out += c;
    }
    out += quote;
    return out;
}

QELString MethodCallText::Build(const QELString& head, const QELString& typeCode, uint32_t objNum,
                                const std::vector<MethodCallArg>& args) {
    QELString text = head + " '" + typeCode + "'," + std::to_string(objNum);
    for (const auto& a : args) text += ",@" + a.name + "=" + ArgValueText(a, '\'');
    return text;
}

bool MethodCallText::Parse(const QELString& text, MethodCallParts& call) {
    call = MethodCallParts();
    const size_t n = text.size();
    const size_t blank = text.find(' ');
    call.head = text.substr(0, blank);
    if (blank == QELString::npos) return false;
    size_t i = blank + 1;
    auto delimiter = [](char c) { return c == ' ' || c == ','; };
    auto token = [&](QELString& out) {
        while (i < n && delimiter(text[i])) ++i;
        const size_t start = i;
        while (i < n && !delimiter(text[i])) ++i;
        out = text.substr(start, i - start);
        return !out.empty();
    };
    if (!token(call.typeName) || !token(call.objectNumber)) return false;
    if (call.typeName.size() >= 2 && call.typeName.front() == '\'' && call.typeName.back() == '\'')
        call.typeName = call.typeName.substr(1, call.typeName.size() - 2);
    if (i < n) ++i;  // the delimiter after the object number
    return ParseArgs(text, i, call.args);
}

bool MethodCallText::ParseArgs(const QELString& text, size_t i, std::vector<MethodCallArg>& args) {
    const size_t n = text.size();
    i = std::min(i, n);
    for (;;) {
        SkipBlanks(text, i);
        if (i == n) return true;
        if (text[i] != '@') return false;
        const size_t start = ++i;
        while (i < n && text[i] != ' ' && text[i] != '=') ++i;
        MethodCallArg arg;
        arg.name = text.substr(start, i - start);
        SkipBlanks(text, i);
        if (arg.name.empty() || i == n || text[i] != '=') return false;
        ++i;
        SkipBlanks(text, i);
        if (i == n) return false;
        if (text[i] == '\'' || text[i] == '"') {
            if (!ReadQuoted(text, i, arg.value)) return false;
            arg.quoted = true;
            args.push_back(std::move(arg));
            if (i < n && text[i] == ' ') ++i;
            if (i < n && text[i] == ',') ++i;
        } else {
            const size_t from = i;
            while (i < n && text[i] != ' ' && text[i] != ',') ++i;
            arg.value = text.substr(from, i - from);
            if (arg.value.empty()) return false;
            args.push_back(std::move(arg));
            // After a comma the next name follows; after a blank only
            // blanks may come before it.
            if (i < n && text[i] == ',') ++i;
        }
    }
}

bool MethodCallText::ParseCommandArgs(const QELString& text, size_t from, std::vector<MethodCallArg>& args) {
    // Words at blanks and commas outside double quotes (a doubled quote
    // toggles twice).
    std::vector<QELString> words;
    QELString word;
    bool inQuotes = false;
    for (size_t i = std::min(from, text.size()); i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (c == '"') inQuotes = !inQuotes;
        if ((c == ' ' || c == ',') && !inQuotes) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);

    bool whole = true;
    for (const QELString& w : words) {
        const size_t eq = w.find('=');
        const size_t nameStart = !w.empty() && w[0] == '@' ? 1 : 0;
        if (eq == QELString::npos || eq == nameStart) {
            whole = false;
            continue;
        }
        MethodCallArg arg;
        arg.name = w.substr(nameStart, eq - nameStart);
        const QELString raw = w.substr(eq + 1);
        size_t at = 0;
        if (!raw.empty() && raw[0] == '"') {
            if (!ReadQuoted(raw, at, arg.value) || at != raw.size()) {
                whole = false;
                continue;
            }
            arg.quoted = true;
        } else {
            if (raw.empty()) {
                whole = false;
                continue;
            }
            arg.value = raw;
            arg.quoted = !IsNumber(raw);
        }
        args.push_back(std::move(arg));
    }
    return whole;
}

QELString MethodCallText::CommandTextToCallText(const QELString& commandText, const QELString& typeCode,
                                                uint32_t objNum) {
    if (commandText.find_first_not_of(' ') == QELString::npos) return commandText;
    const size_t blank = commandText.find(' ');
    QELString text = commandText.substr(0, blank) + " '" + typeCode + "', " + std::to_string(objNum);
    if (blank == QELString::npos) return text;
    std::vector<MethodCallArg> args;
    ParseCommandArgs(commandText, blank + 1, args);
    for (const MethodCallArg& arg : args) text += ", @" + arg.name + "=" + ArgValueText(arg, '\'');
    return text;
}

QELString MethodCallText::CallTextToCommandText(const QELString& callText) {
    MethodCallParts call;
    Parse(callText, call);
    QELString text = call.head;
    for (const auto& a : call.args) text += " " + a.name + "=" + ArgValueText(a, '"');
    return text;
}
