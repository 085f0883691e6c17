#pragma once
// Transmit class of method-parameter lists: releases a list (free), encodes
// one into bytes (encode) and decodes bytes back into a list (the decoding
// constructor). The meta-data cache file holds such an encoding.
//
// Encoding: a 16-byte header of four big-endian 32-bit words - the magic
// number 0x51454C58 ("QELX"), the format version (1), the length of the
// body in bytes and the CRC-32C of the body - followed by the body in XDR
// (RFC 4506):
//   list      = count, then count parameters
//   parameter = id, reserved, type, value, optional table
//   table     = tableClass, reserved1, reserved2, optional columns,
//               rowCount, then rowCount optional rows
//   columns   = count, then per column: id, optional name, type, size
//   row       = count, then count optional values
//   value     = type (0 to 13), then by type: nothing (0); an unsigned or
//               signed int (1 to 5); a float (6); a double (7); an optional
//               int (8, 10); an optional counted text - count, then count
//               bytes of opaque data (9, 11, 12); an optional record of eight
//               ints (13)
// where "optional x" is an XDR boolean followed by x when true. Counts are
// those of the records, so nulls, empty texts and value types come back as
// they were sent.
//
// A buffer that is empty, shorter than its header says, has another magic
// number or version, a body whose CRC differs, or a body that does not
// decode exactly, is refused as a whole: nothing half-read is handed out.
// Bytes after the encoded length are ignored (a cache file rewritten in
// place may keep an older, longer tail).
//
// Ownership: the tagMETHOD_PARAMS block of a list is allocated with new;
// free releases what it holds, after which the holder deletes the block.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "QELString.h"
#include "QELXmitRecords.h"

class XCMETHOD_PARAMS {
public:
    static constexpr uint32_t kMagic = 0x51454C58u;
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kHeaderSize = 16;

    // Wraps a list for encoding; the list stays the caller's.
    explicit XCMETHOD_PARAMS(const tagMETHOD_PARAMS* params) : m_params(const_cast<tagMETHOD_PARAMS*>(params)) {}
    // Decodes a buffer. On success the object owns the decoded list (until
    // detach); on failure it holds none and error() tells why.
    XCMETHOD_PARAMS(const void* buffer, size_t length);
    ~XCMETHOD_PARAMS();
    XCMETHOD_PARAMS(const XCMETHOD_PARAMS&) = delete;
    XCMETHOD_PARAMS& operator=(const XCMETHOD_PARAMS&) = delete;

    bool valid() const { return m_params != nullptr; }
    const QELString& error() const { return m_error; }
    operator tagMETHOD_PARAMS*() const { return m_params; }
    tagMETHOD_PARAMS* params() const { return m_params; }
    // Hands a decoded list to the caller (free, then delete it).
    tagMETHOD_PARAMS* detach();

    // Encodes the list into a new buffer (std::malloc; the caller frees it
    // with std::free). False when there is no list.
    bool encode(uint8_t** buffer, size_t* size) const;
    bool encode(std::vector<uint8_t>& out) const;

    // Releases everything the list holds and zeroes it; the block itself
    // stays (null is ignored).
    static void free(tagMETHOD_PARAMS* params);
    // free, then delete the block.
    static void release(tagMETHOD_PARAMS* params);

private:
    tagMETHOD_PARAMS* m_params = nullptr;
    bool m_owned = false;
    QELString m_error;
};
