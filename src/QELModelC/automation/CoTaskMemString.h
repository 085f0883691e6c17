#pragma once
// Owns one text allocated in task memory (CvtBSTRToAnsi) and frees it when
// it goes out of scope, also when the scope is left by an exception.
#include "ClassRegistry.h"

class CoTaskMemString {
public:
    explicit CoTaskMemString(char* text) : m_text(text) {}
    ~CoTaskMemString() { CoTaskMemFree(m_text); }
    CoTaskMemString(const CoTaskMemString&) = delete;
    CoTaskMemString& operator=(const CoTaskMemString&) = delete;

    const char* get() const { return m_text; }
    operator const char*() const { return m_text; }

private:
    char* m_text;
};
