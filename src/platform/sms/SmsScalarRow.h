#pragma once
// One scalar as the site database stores it. Only the value of its type is
// meaningful: the text of a string scalar, the number of an integer one, the
// seconds of a time one, the bytes of a binary one.
#include <cstdint>
#include <string>

struct SmsScalarRow {
    std::string name;
    uint32_t type = 0;
    std::string text;
    int64_t integer = 0;
    int64_t time = 0;
    std::string bytes;
};
