#pragma once
// A filter of a site container: tokens joined by "and" and "or", read from
// left to right. A site filter decides which sites the container lists (the
// token "RootSite": the site is the root of the site hierarchy); an
// architecture filter which machines appear under any folder (the token
// "Architecture" equal to a value, case ignored). A filter without tokens
// lets everything pass, and so does a filter for folders it does not apply to.
#include <cstdint>
#include <string>
#include <vector>

#include "SmsApi.h"
#include "SmsFolderRow.h"

class SmsFilter {
public:
    explicit SmsFilter(uint32_t type) : m_type(type) {}

    static bool IsKnownType(uint32_t type) { return type == kSmsSiteFilter || type == kSmsArchitectureFilter; }
    uint32_t Type() const { return m_type; }

    // Checks a token and puts it at `position` (kSmsAtEnd, or 0 to the
    // number of tokens); kSmsUnsupported for a token that this type of
    // filter does not know, kSmsInvalidParameter for a malformed one.
    SmsStatus AddToken(int32_t andOr, const SmsTokenRecord& token, int32_t position);

    bool Passes(const SmsFolderRow& folder) const;

private:
    struct Token {
        int32_t andOr;
        std::string name;
        std::string value;
        int32_t relOp;
    };
    bool Holds(const Token& token, const SmsFolderRow& folder) const;

    uint32_t m_type;
    std::vector<Token> m_tokens;
};
