/*
 * Splits a binding string into its text parts and joins such parts back into one string. Parsing
 * consumes the text from left to right, so the object prefix must be gone before the protocol
 * sequence is cut off, and the brackets are looked at last.
 */
#include "RpcBindingString.h"

std::optional<RpcBindingString> RpcBindingString::parse(std::string_view text)
{
    RpcBindingString b;
    size_t at = text.find('@');
    size_t colon = text.find(':');
    // An '@' separates an object only when it stands before the first ':'; a later one stays in
    // the address or options.
    if (at != std::string_view::npos && (colon == std::string_view::npos || at < colon)) {
        b.objectUuid = QELString(text.substr(0, at));
        text.remove_prefix(at + 1);
        colon = text.find(':');
    }
    if (colon == std::string_view::npos) return std::nullopt;
    b.protseq = QELString(text.substr(0, colon)).strip();
    if (!b.protseq.equalsNoCase(kTcp) && !b.protseq.equalsNoCase(kLocal)) return std::nullopt;
    b.protseq = b.protseq.toLower();
    std::string_view rest = text.substr(colon + 1);
    size_t open = rest.find('[');
    if (open == std::string_view::npos) {
        b.networkAddress = QELString(rest).strip();
        return b;
    }
    if (rest.back() != ']') return std::nullopt;
    b.networkAddress = QELString(rest.substr(0, open)).strip();
    std::string_view inner = rest.substr(open + 1, rest.size() - open - 2);
    if (inner.find_first_of("[]") != std::string_view::npos) return std::nullopt;
    size_t comma = inner.find(',');
    if (comma == std::string_view::npos) {
        b.endpoint = QELString(inner).strip();
    } else {
        b.endpoint = QELString(inner.substr(0, comma)).strip();
        b.options = QELString(inner.substr(comma + 1));
    }
    // The long form "endpoint=4321" gives the same endpoint as "4321".
    if (b.endpoint.starts_with("endpoint=")) b.endpoint = QELString(b.endpoint.substr(9));
    return b;
}

QELString RpcBindingString::compose() const
{
    QELString s;
    if (!objectUuid.empty()) s << objectUuid << "@";
    s << protseq << ":" << networkAddress;
    if (!endpoint.empty() || !options.empty()) {
        s << "[" << endpoint;
        if (!options.empty()) s << "," << options;
        s << "]";
    }
    return s;
}
