#pragma once
// The event text of a received event and the queue record made from it.
//
// Event text: an optional leading "'", "[", two leading attributes name=value,
// then slots "_F<n>=<value>" separated by ",", "]" and an optional closing
// "'". A slot may stand in single quotes as a whole ('_F<n>=<value>'), the
// separator before it then being ",'"; a doubled "'" in a value stands for one.
//
// Queue record, every number big-endian: first attribute (2 bytes), length of
// what follows (2), second attribute (2), then per slot its number (2), the
// value's length (2) and the value's bytes. A leading attribute is a decimal
// number (a sign allowed); the record keeps its low 16 bits.
//
// Text form (for the data log): first value "\" second value "\" then per
// slot its digits and its value, followed by "\" or, after the last, "~".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ZrnSlot {
    std::string_view digits;  // the slot number as written
    unsigned number = 0;
    std::string value;        // doubled quotes made single
    size_t next = 0;          // position of the next slot, or the end of the text
};

// The value of the leading attribute at p and the position just behind the
// "," that ends it; false when the text holds none.
bool ExtractSlotValue(std::string_view text, size_t p, std::string_view& value, size_t& next);
// The slot at p; false when it cannot be parsed (no "_F", no "=", a slot
// number that is not 1 to 5 digits of at most 65535, no end, text behind "]").
bool ParseNextSlot(std::string_view text, size_t p, ZrnSlot& slot);

enum class ZrnFormat {
    Ok,
    Wrapped,   // made, but a leading attribute lies outside 0 to 65535: its low 16 bits were written
    Invalid,   // the text does not follow the form above
    TooLarge,  // a value of more than 1023 bytes, or a result larger than the work buffer
};
// Builds the queue record and the text form; neither may exceed bufferSize.
ZrnFormat FormatZrnEvent(std::string_view text, size_t bufferSize, std::vector<uint8_t>& record,
                         std::string& textForm);
