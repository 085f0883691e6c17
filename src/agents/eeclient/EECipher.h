#pragma once
// The cipher of event-enablement messages: DES in CBC mode with one key per
// direction, each derived from key material under two derivation keys.
// Every context keeps its own key schedule; nothing is shared between
// threads but the read-only DES tables of the library.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "EECipherKeys.h"

class EECipher {
public:
    explicit EECipher(const EECipherKeys& keys);
    ~EECipher();
    EECipher(const EECipher&) = delete;
    EECipher& operator=(const EECipher&) = delete;

    // Enciphers a whole message of `length` bytes (at least 64) in place:
    // the body blocks from offset 64, then header bytes 4 to 59, each run
    // chained from a zero initialisation vector. Bytes 0-3, 60-63 and the
    // last (length - 64) mod 8 bytes stay in clear.
    bool Encode(uint8_t* message, size_t length) const;
    bool Decode(uint8_t* message, size_t length) const;

    // A DES key schedule, kept in the context that owns it.
    struct Schedule {
        alignas(8) unsigned char bytes[128];
    };
    static void DESSetKey(const uint8_t key[8], Schedule& schedule);
    // CBC over `length` bytes (a multiple of 8) in place; iv is not changed.
    static void DESCrypt(const Schedule& schedule, uint8_t* data, size_t length, const uint8_t iv[8],
                         bool encrypt);
    // Turns 8 bytes of key material into a DES key, in place.
    static void DeriveDESKey(uint8_t key[8], const EECipherKeys::Block& first,
                             const EECipherKeys::Block& second);

private:
    struct Context;
    static void Run(const Context& ctx, uint8_t* message, size_t length, bool encrypt);
    std::unique_ptr<Context> m_send;
    std::unique_ptr<Context> m_receive;
};
