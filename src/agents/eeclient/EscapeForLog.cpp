/*
 * Rewrites control bytes as two hexadecimal digits, so a line feed becomes \x0a; backslashes and
 * bytes from 0x80 pass unchanged.
 */
#include "EscapeForLog.h"

std::string EscapeForLog(std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}
