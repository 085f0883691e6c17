/*
 * Decodes element names from UTF-8 to code points, then measures or compares them. Validity and
 * comparison share one strict decoder, so malformed text has no length and matches only a
 * byte-identical name.
 */
#include "ElementName.h"

#include <cstdint>
#include <vector>

namespace {

// Decodes UTF-8 into code points; false on any malformed sequence.
bool decodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else return false;
        // The last continuation byte sits at i + extra and must lie inside the text.
        if (i + extra >= s.size() && extra > 0) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point for each sequence length. Overlong forms fall below it: C0 80
        // decodes to 0, less than 0x80. Surrogates and values above 0x10FFFF are refused too.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

char32_t foldCase(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // Latin-1 small letters sit 0x20 above their capitals, so 0xE9 becomes 0xC9. 0xF7 is the
    // division sign, and 0xFF has its capital outside Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    return c;
}

}  // namespace

size_t utf16Length(std::string_view utf8) {
    std::vector<char32_t> cps;
    if (!decodeUtf8(utf8, cps)) return SIZE_MAX;
    size_t units = 0;
    // Code points from 0x10000 up take a surrogate pair.
    for (char32_t c : cps) units += c >= 0x10000 ? 2 : 1;
    return units;
}

bool isValidElementName(std::string_view name) {
    if (name.empty()) return false;
    const size_t units = utf16Length(name);
    if (units == SIZE_MAX || units > kMaxElementNameUnits) return false;
    return name.find_first_of("/\\:!") == std::string_view::npos;
}

bool sameElementName(std::string_view a, std::string_view b) {
    if (a == b) return true;
    std::vector<char32_t> ca, cb;
    if (!decodeUtf8(a, ca) || !decodeUtf8(b, cb)) return false;
    if (ca.size() != cb.size()) return false;
    for (size_t i = 0; i < ca.size(); ++i)
        if (foldCase(ca[i]) != foldCase(cb[i])) return false;
    return true;
}
