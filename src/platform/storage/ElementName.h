#pragma once
// Names of compound-file elements: validity and comparison.
#include <cstddef>
#include <string_view>

// Longest element name in UTF-16 units (the directory entry holds 32 units
// with the terminating zero).
inline constexpr size_t kMaxElementNameUnits = 31;

// True when name is valid UTF-8, not empty, at most kMaxElementNameUnits
// UTF-16 units long, and holds none of '/', '\\', ':', '!'.
bool isValidElementName(std::string_view name);

// Number of UTF-16 units of a valid UTF-8 text; SIZE_MAX when not valid UTF-8.
size_t utf16Length(std::string_view utf8);

// Element names compare as the compound-file directory does: without regard
// to case (ASCII and Latin-1 letters).
bool sameElementName(std::string_view a, std::string_view b);
