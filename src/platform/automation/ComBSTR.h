#pragma once
// An owned BSTR: freed when the holder goes; copies copy the text.
#include <string>
#include <string_view>
#include <utility>

#include "Bstr.h"

class ComBSTR {
public:
    ComBSTR() = default;
    explicit ComBSTR(LPCOLESTR text) : m_b(SysAllocString(text)) {}
    explicit ComBSTR(std::u16string_view text) : m_b(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    // From a text in the system code page.
    static ComBSTR FromAnsi(std::string_view text) { return Adopt(AnsiToBstr(text)); }
    // Takes over a BSTR the caller owns.
    static ComBSTR Adopt(BSTR b)
    {
        ComBSTR c;
        c.m_b = b;
        return c;
    }
    ComBSTR(const ComBSTR& o) : m_b(o.m_b ? SysAllocStringLen(o.m_b, SysStringLen(o.m_b)) : nullptr) {}
    ComBSTR(ComBSTR&& o) noexcept : m_b(std::exchange(o.m_b, nullptr)) {}
    ComBSTR& operator=(ComBSTR o) noexcept
    {
        std::swap(m_b, o.m_b);
        return *this;
    }
    ~ComBSTR() { SysFreeString(m_b); }

    BSTR get() const { return m_b; }
    operator BSTR() const { return m_b; }
    UINT length() const { return SysStringLen(m_b); }
    std::u16string_view view() const { return m_b ? std::u16string_view(m_b, length()) : std::u16string_view(); }
    std::string ansi() const { return BstrToAnsi(m_b); }
    // A new copy for an out-parameter.
    BSTR copy() const { return m_b ? SysAllocStringLen(m_b, length()) : nullptr; }
    BSTR detach() { return std::exchange(m_b, nullptr); }
    BSTR* put()
    {
        SysFreeString(std::exchange(m_b, nullptr));
        return &m_b;
    }

private:
    BSTR m_b = nullptr;
};
