#pragma once
// BSTR: a UTF-16 text with its length in bytes stored in the 32 bits before
// the first character and a terminating zero after the last; it may hold
// zeros inside. A null BSTR is the empty text for every function here.
// Allocation is the caller's to free with SysFreeString.
//
// The system code page of the model's texts ("ANSI") is UTF-8: AnsiToBstr
// and BstrToAnsi convert between the two; malformed input becomes U+FFFD.
#include <string>
#include <string_view>

#include "AutomationTypes.h"

BSTR SysAllocString(LPCOLESTR text);
// `length` characters of `text`, or that many zero characters when text is null.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
// Replaces *bstr by a new copy of text; false when memory runs out.
bool SysReAllocString(BSTR* bstr, LPCOLESTR text);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);

// Characters before the first zero (0 for null).
size_t WideStrLength(LPCOLESTR text);

std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);
// Up to the first zero; null gives "".
std::string WideToAnsi(LPCOLESTR text);

// A new BSTR of the text (null for a null text).
BSTR AnsiToBstr(const char* text);
BSTR AnsiToBstr(std::string_view text);
// The whole BSTR, zeros inside included (null gives "").
std::string BstrToAnsi(BSTR bstr);
