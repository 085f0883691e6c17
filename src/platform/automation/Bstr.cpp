/*
 * Builds, measures and frees length-prefixed UTF-16 texts and converts between UTF-16 and UTF-8.
 * SysAllocStringLen makes the block, with its byte count in front of the characters; the length
 * and free functions step back to that count through header(). The string_view form of AnsiToBstr
 * decodes into a temporary UTF-16 string and copies that into a BSTR, and BstrToAnsi goes by the
 * stored length, so zeros inside a text survive both ways.
 */
#include "Bstr.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// A BSTR points at its first character, so the malloc block starts four bytes earlier. b must not
// be null.
uint32_t* header(BSTR b) { return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(b) - sizeof(uint32_t)); }

// The first byte carries the length mark and the highest bits, each later byte six more bits.
// U+20AC takes the three-byte branch and gives E2 82 AC. Surrogates are not checked here, so the
// caller replaces lone ones first.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

BSTR SysAllocStringLen(LPCOLESTR text, UINT length)
{
    const size_t bytes = size_t(length) * sizeof(OLECHAR);
    // A larger count would be cut when stored in the 32-bit prefix.
    if (bytes > 0xFFFFFFF0u)
        return nullptr;
    auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    uint32_t n = static_cast<uint32_t>(bytes);
    std::memcpy(block, &n, sizeof n);
    BSTR b = reinterpret_cast<BSTR>(block + sizeof(uint32_t));
    if (text)
        std::memcpy(b, text, bytes);
    else
        std::memset(b, 0, bytes);
    // The terminator is not part of the stored count: three characters store 6 and occupy 4 + 6 +
    // 2 = 12 bytes.
    b[length] = 0;
    return b;
}

BSTR SysAllocString(LPCOLESTR text)
{
    if (!text)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(WideStrLength(text)));
}

bool SysReAllocString(BSTR* bstr, LPCOLESTR text)
{
    if (!bstr)
        return false;
    // Copying before freeing lets text point into the old *bstr, and leaves the old text in place
    // when memory runs out. A null text gives a null result too, which counts as success.
    BSTR fresh = SysAllocString(text);
    if (!fresh && text)
        return false;
    SysFreeString(*bstr);
    *bstr = fresh;
    return true;
}

void SysFreeString(BSTR bstr)
{
    if (bstr)
        std::free(header(bstr));
}

UINT SysStringByteLen(BSTR bstr) { return bstr ? *header(bstr) : 0; }

UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }

size_t WideStrLength(LPCOLESTR text)
{
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

std::u16string AnsiToWide(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char b = p[i];
        char32_t c;
        size_t len;
        if (b < 0x80) {
            c = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            len = 4;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        // Checked first so that the loop does not read past the end when a sequence is cut short.
        bool ok = i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond the last plane are malformed.
        static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by sequence length: C0 80 decodes to 0 with length 2, below 0x80, and
        // is refused.
        if (!ok || c < kLeast[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            out += kReplacement;
            // Only the lead byte is skipped, so the bytes after it are tried again: E2 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // U+1F600 becomes 0xF600 here, then the pair D83D DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += len;
    }
    return out;
}

std::string WideToAnsi(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high surrogate directly followed by a low one is joined; the extra ++i then steps
        // over the low half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string WideToAnsi(LPCOLESTR text) { return text ? WideToAnsi(std::u16string_view(text, WideStrLength(text))) : std::string(); }

BSTR AnsiToBstr(std::string_view text)
{
    std::u16string wide = AnsiToWide(text);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

BSTR AnsiToBstr(const char* text) { return text ? AnsiToBstr(std::string_view(text)) : nullptr; }

std::string BstrToAnsi(BSTR bstr) { return bstr ? WideToAnsi(std::u16string_view(bstr, SysStringLen(bstr))) : std::string(); }
