#include "SMSPathText.h"

#include <clocale>
#include <locale.h>
#include <wctype.h>

namespace {
// A locale whose character classes know every letter of Unicode; when the
// system has none, only ASCII letters fold.
locale_t UnicodeLocale()
{
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return loc;
}

// Reads the character at `i` and moves past it. A byte that starts no
// well-formed UTF-8 sequence comes back as a value above U+10FFFF of its
// own, so that it equals only itself.
char32_t NextChar(std::string_view s, size_t& i)
{
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = n != 0 && i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) {
        unsigned char t = static_cast<unsigned char>(s[i + k]);
        ok = (t & 0xC0) == 0x80;
        c = (c << 6) | (t & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0x110000 + b;
    }
    i += n;
    return c;
}

char32_t Fold(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    locale_t loc = UnicodeLocale();
    return c <= 0x10FFFF && loc ? char32_t(towlower_l(wint_t(c), loc)) : c;
}
}

bool SMSPathText::Split(std::string_view path, std::vector<QELString>& ids)
{
    ids.clear();
    if (path.size() > kMaxPath)
        return false;
    ids.reserve(64);
    // '|' never occurs inside a UTF-8 sequence, so the bytes split safely.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('|', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            ids.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

bool SMSPathText::SameID(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
        if (Fold(NextChar(a, i)) != Fold(NextChar(b, j)))
            return false;
    return i == a.size() && j == b.size();
}
