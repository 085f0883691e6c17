#pragma once
// CRC-32C (Castagnoli), the check value of every queue record.
#include <cstddef>
#include <cstdint>

// Continues a running CRC over `length` more bytes; start with crc = 0.
uint32_t Crc32c(uint32_t crc, const void* data, size_t length);
