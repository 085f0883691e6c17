/*
 * Runs DES in CBC mode over messages in place, with one key schedule for sending and another for
 * receiving. The constructor derives both from the key material. Encode then takes the send
 * schedule and Decode the receive one, both through Run, which picks the byte ranges to cipher.
 */
#include "EECipher.h"

#include <cstring>

// DES itself is deprecated for new designs; this protocol fixes it.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>
#include <openssl/crypto.h>

static_assert(sizeof(DES_key_schedule) == sizeof(EECipher::Schedule), "DES key schedule size");

namespace {
DES_key_schedule* Ks(EECipher::Schedule& s) { return reinterpret_cast<DES_key_schedule*>(s.bytes); }
DES_key_schedule* Ks(const EECipher::Schedule& s)
{
    return reinterpret_cast<DES_key_schedule*>(const_cast<unsigned char*>(s.bytes));
}
}

struct EECipher::Context {
    Schedule schedule;
    uint8_t iv[8] = {};
    ~Context() { OPENSSL_cleanse(&schedule, sizeof schedule); }
};

void EECipher::DESSetKey(const uint8_t key[8], Schedule& schedule)
{
    DES_cblock k;
    std::memcpy(k, key, 8);
    // Derived keys do not carry DES parity in general; the unchecked call tests neither parity nor
    // weak keys.
    DES_set_key_unchecked(&k, Ks(schedule));
    OPENSSL_cleanse(k, sizeof k);
}

void EECipher::DESCrypt(const Schedule& schedule, uint8_t* data, size_t length, const uint8_t iv[8],
                        bool encrypt)
{
    if (length < 8)
        return;
    // The library writes the last cipher block back into the vector it is given, so a copy keeps
    // the caller's iv constant.
    DES_cblock ivec;
    std::memcpy(ivec, iv, 8);
    DES_ncbc_encrypt(data, data, long(length & ~size_t(7)), Ks(schedule),
                     &ivec, encrypt ? DES_ENCRYPT : DES_DECRYPT);
}

void EECipher::DeriveDESKey(uint8_t key[8], const EECipherKeys::Block& first, const EECipherKeys::Block& second)
{
    static const uint8_t zero[8] = {};
    uint8_t m[8];
    // The lowest bit of each byte does not affect the result. After the first encryption and the
    // XOR, even bytes keep 3 bits and odd bytes 7, so 4 * 3 + 4 * 7 = 40 bits enter the second
    // encryption.
    for (int i = 0; i < 8; ++i)
        key[i] &= 0xFE;
    std::memcpy(m, key, 8);
    Schedule s;
    DESSetKey(first.data(), s);
    DESCrypt(s, key, 8, zero, true);
    for (int i = 0; i < 8; ++i) {
        key[i] ^= m[i];
        key[i] &= (i % 2 == 0) ? 0x0E : 0xFE;
    }
    DESSetKey(second.data(), s);
    DESCrypt(s, key, 8, zero, true);
    OPENSSL_cleanse(m, sizeof m);
    OPENSSL_cleanse(&s, sizeof s);
}

EECipher::EECipher(const EECipherKeys& keys) : m_send(new Context), m_receive(new Context)
{
    auto build = [&](Context& ctx, const EECipherKeys::Block& material) {
        uint8_t k[8];
        std::memcpy(k, material.data(), 8);
        DeriveDESKey(k, keys.derivationKey1, keys.derivationKey2);
        DESSetKey(k, ctx.schedule);
        OPENSSL_cleanse(k, sizeof k);
    };
    build(*m_send, keys.sendMaterial);
    build(*m_receive, keys.receiveMaterial);
}

EECipher::~EECipher() = default;

void EECipher::Run(const Context& ctx, uint8_t* message, size_t length, bool encrypt)
{
    if (length < 64)
        return;
    // For 100 bytes the body is 36 rounded down to 32, so offsets 64 to 95 are ciphered.
    size_t body = (length - 64) & ~size_t(7);
    DESCrypt(ctx.schedule, message + 64, body, ctx.iv, encrypt);
    DESCrypt(ctx.schedule, message + 4, 56, ctx.iv, encrypt);
}

bool EECipher::Encode(uint8_t* message, size_t length) const
{
    Run(*m_send, message, length, true);
    return true;
}

bool EECipher::Decode(uint8_t* message, size_t length) const
{
    Run(*m_receive, message, length, false);
    return true;
}
