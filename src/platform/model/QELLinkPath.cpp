/*
 * Parses link paths by cutting the text into segments and checking each against small grammar
 * helpers. A text without a slash takes the short form, one with a slash the long form. Any
 * segment that fails makes the whole parse answer nullopt, so a caller never sees a half-filled
 * path.
 */
#include "QELLinkPath.h"

#include <cctype>
#include <vector>

namespace {
constexpr size_t kMaxCode = 4;
constexpr size_t kMaxAttr = 64;
constexpr size_t kMaxText = 256;

bool isCode(std::string_view s)
{
    if (s.empty() || s.size() > kMaxCode)
        return false;
    // The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool isAttrName(std::string_view s)
{
    if (s.empty() || s.size() > kMaxAttr || std::isdigit(static_cast<unsigned char>(s[0])))
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

std::optional<uint32_t> number(std::string_view s)
{
    // Ten digits are enough for UINT32_MAX (4294967295) and cannot overflow the 64-bit sum;
    // 4294967296 passes here and fails the range test below. Leading zeros count towards the ten.
    if (s.empty() || s.size() > 10)
        return std::nullopt;
    uint64_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    if (n > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(n);
}

// "CODE-n" (number required) or "CODE" (number optional).
bool objectSegment(std::string_view s, bool numberRequired, std::string& code, std::optional<uint32_t>& num)
{
    // Cuts at the first dash: "STCR-1" gives code "STCR" and number 1, while "STCR-1-2" fails
    // because "1-2" is not all digits.
    const size_t dash = s.find('-');
    if (dash == std::string_view::npos) {
        if (numberRequired || !isCode(s))
            return false;
        code = s;
        num.reset();
        return true;
    }
    num = number(s.substr(dash + 1));
    if (!num || !isCode(s.substr(0, dash)))
        return false;
    code = s.substr(0, dash);
    return true;
}

// Keeps empty parts, so "A//B" gives three, the middle one empty, and the segment checks then
// refuse it. The parts are views into text and live no longer than it.
std::vector<std::string_view> split(std::string_view text, char sep)
{
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (true) {
        const size_t next = text.find(sep, at);
        parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos)
            return parts;
        at = next + 1;
    }
}
} // namespace

std::optional<QELLinkPath> QELLinkPath::parse(std::string_view text)
{
    if (text.empty() || text.size() > kMaxText)
        return std::nullopt;
    QELLinkPath p;
    if (text.find('/') == std::string_view::npos) {
        const size_t dot = text.find('.');
        // Without a dot the count is npos, and the whole text is the object.
        std::string_view object = text.substr(0, dot);
        if (!objectSegment(object, true, p.dstCode, p.dstNum))
            return std::nullopt;
        if (dot != std::string_view::npos) {
            if (!isAttrName(text.substr(dot + 1)))
                return std::nullopt;
            p.attr = text.substr(dot + 1);
        }
        return p;
    }
    const auto parts = split(text, '/');
    if (parts.size() < 3 || parts.size() > 5 || !isCode(parts[0]))
        return std::nullopt;
    p.linkType = parts[0];
    std::optional<uint32_t> src;
    if (!objectSegment(parts[1], true, p.srcCode, src) || !objectSegment(parts[2], false, p.dstCode, p.dstNum))
        return std::nullopt;
    // Set for certain, as objectSegment was told to require the number.
    p.srcNum = *src;
    // A trailing slash also ends up here: "GENC/STCR-1/OPRI-3/" has an empty fourth part, which is
    // not "T".
    if (parts.size() >= 4) {
        // "T" and what follows it refer to one object.
        if (parts[3] != "T" || !p.dstNum)
            return std::nullopt;
        if (parts.size() == 5) {
            if (!isAttrName(parts[4]))
                return std::nullopt;
            p.attr = parts[4];
        }
    }
    return p;
}
