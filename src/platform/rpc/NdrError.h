#pragma once
// Raised by the NDR codec when stub data does not decode (short buffer, a
// count larger than the data, a bad discriminant, a bad string). The server
// turns it into a bad-stub-data fault.
#include <stdexcept>
#include <string>

class NdrError : public std::runtime_error {
public:
    explicit NdrError(const std::string& what) : std::runtime_error(what) {}
};
