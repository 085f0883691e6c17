#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

// The byte strings one after the other (several messages in one write).
inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
