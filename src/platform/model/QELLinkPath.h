#pragma once
// The text of a link path: how the model names the objects at the far end
// of a link, and one attribute of such an object.
//
//   LINK/SRC-n/DST            every DST object that SRC-n holds by a LINK link
//   LINK/SRC-n/DST-m          one of them, DST-m
//   LINK/SRC-n/DST-m/T        the same object (its "T" part without attribute)
//   LINK/SRC-n/DST-m/T/Attr   the attribute Attr of DST-m
//
// e.g. "GENC/STCR-1/ALRS-3/T/Desc" (the text of alert state 3) or
// "CICS/STCR-1/STTP" (the state objects of CICS regions). The short form
// "DST-m" and "DST-m.Attr" names an object (and an attribute) directly.
// Codes are one to four letters or digits; numbers are decimal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct QELLinkPath {
    std::string linkType;            // empty for the short form
    std::string srcCode;             // empty for the short form
    uint32_t srcNum = 0;
    std::string dstCode;
    std::optional<uint32_t> dstNum;  // none: every object of the class
    std::string attr;                // empty: no attribute

    // True for the short form "DST-m[.Attr]".
    bool isShort() const { return linkType.empty(); }
    // True when the path names one object (it carries a destination number).
    bool namesObject() const { return dstNum.has_value(); }

    // The path of a text; nullopt when the text is not one.
    static std::optional<QELLinkPath> parse(std::string_view text);
};
