/*
 * Checks tokens as they are added, so that evaluation can rely on the stored ones, and then folds
 * them from left to right into one yes or no for a folder row.
 */
#include "SmsFilter.h"

#include <cstring>
#include <strings.h>

namespace {
// A NUL-terminated text within its array, or false.
bool Terminated(const char* text, size_t size, std::string& out)
{
    // A full array without a NUL gives n == size and is refused, so the longest token name is 63
    // characters and the longest value 255.
    size_t n = strnlen(text, size);
    if (n == size)
        return false;
    out.assign(text, n);
    return true;
}
}

SmsStatus SmsFilter::AddToken(int32_t andOr, const SmsTokenRecord& record, int32_t position)
{
    Token token{andOr, {}, {}, record.relOp};
    if ((andOr != kSmsAnd && andOr != kSmsOr) || !Terminated(record.name, sizeof record.name, token.name) ||
        !Terminated(record.value, sizeof record.value, token.value))
        return kSmsInvalidParameter;
    // With two tokens, positions 0, 1 and 2 are valid and 3 is refused; the insertion below relies
    // on this bound.
    if (position != kSmsAtEnd && (position < 0 || size_t(position) > m_tokens.size()))
        return kSmsInvalidParameter;
    bool known = m_type == kSmsSiteFilter
                     ? strcasecmp(token.name.c_str(), "RootSite") == 0 && token.relOp == kSmsOpNone
                     : strcasecmp(token.name.c_str(), "Architecture") == 0 && token.relOp == kSmsOpIsEqual;
    if (!known)
        return kSmsUnsupported;
    // Reached only after all checks, so a refused token leaves the filter unchanged.
    m_tokens.insert(position == kSmsAtEnd ? m_tokens.end() : m_tokens.begin() + position, std::move(token));
    return kSmsOk;
}

bool SmsFilter::Holds(const Token& token, const SmsFolderRow& folder) const
{
    if (m_type == kSmsSiteFilter)
        return folder.rootSite;
    // A machine without a stored architecture matches no value.
    return folder.architecture && strcasecmp(folder.architecture->c_str(), token.value.c_str()) == 0;
}

bool SmsFilter::Passes(const SmsFolderRow& folder) const
{
    uint32_t appliesTo = m_type == kSmsSiteFilter ? kSmsSiteFolder : kSmsMachineFolder;
    if (m_tokens.empty() || folder.type != appliesTo)
        return true;
    // The first token's andOr is not consulted. There is no precedence: with A true, B false and C
    // false, "A or B and C" is (A or B) and C, which is false.
    bool result = Holds(m_tokens.front(), folder);
    for (size_t i = 1; i < m_tokens.size(); ++i)
        result = m_tokens[i].andOr == kSmsAnd ? result && Holds(m_tokens[i], folder)
                                              : result || Holds(m_tokens[i], folder);
    return result;
}
