#pragma once
// CRC-32C (Castagnoli) of a byte range: the check value of encoded
// method-parameter lists. Uses the processor's CRC instruction when there is
// one, slice-by-8 tables otherwise.
#include <cstddef>
#include <cstdint>

namespace Crc32c {
uint32_t compute(const void* data, size_t size, uint32_t crc = 0);
}
