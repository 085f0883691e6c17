/*
 * Tests a text against the rules of a named check. The entry point picks a checker by name; each
 * checker cuts the text at its separator and stops at the first piece that breaks a rule. The
 * reason is written only on failure, so after a success it still holds whatever the caller had in
 * it.
 */
#include "SettingChecks.h"

#include <cctype>

namespace SettingChecks {
namespace {

bool national(char c) { return c == '@' || c == '#' || c == '$'; }
bool upperAlpha(char c) { return c >= 'A' && c <= 'Z'; }

// Small letters are refused, not converted. A dot at either end or two in a row leave an empty
// qualifier: "A." gives "A" and then "", which fails.
bool datasetName(const std::string& t, std::string& why)
{
    // The comma operator sets the reason first and then returns false.
    if (t.size() > 44) return why = "a dataset name has at most 44 characters", false;
    size_t start = 0;
    while (true) {
        const size_t dot = t.find('.', start);
        const std::string q = t.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (q.empty() || q.size() > 8) return why = "each qualifier of a dataset name has 1 to 8 characters", false;
        if (!upperAlpha(q[0]) && !national(q[0]))
            return why = "a qualifier starts with a capital letter or @, # or $", false;
        for (char c : q)
            if (!upperAlpha(c) && !national(c) && !std::isdigit(static_cast<unsigned char>(c)) && c != '-')
                return why = "a dataset name holds capital letters, digits, @, #, $ and -", false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

// An absolute path needs no test of its own: "/a" starts with an empty segment, as "a//b" and "a/"
// hold one.
bool serverFile(const std::string& t, std::string& why)
{
    if (t.size() > 255) return why = "a file name has at most 255 characters", false;
    size_t start = 0;
    while (true) {
        const size_t slash = t.find('/', start);
        const std::string s = t.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (s.empty() || s == "." || s == "..")
            return why = "a file lies inside the server's folder: no absolute path, no \".\" or \"..\"", false;
        for (char c : s)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
                return why = "a file name holds letters, digits, _, - and .", false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

// An unknown check fails even for the empty text, which the known ones accept.
bool fits(const std::string& check, const std::string& text, std::string& why)
{
    if (check == "mvs-dataset") return text.empty() || datasetName(text, why);
    if (check == "server-file") return text.empty() || serverFile(text, why);
    why = "has a check the server does not know: " + check;
    return false;
}

}  // namespace SettingChecks
