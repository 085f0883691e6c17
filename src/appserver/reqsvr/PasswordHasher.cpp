/*
 * Derives a 32-byte PBKDF2 digest from a password and a salt and keeps it as text of four fields
 * split by "$". Hashing writes the iteration count and salt into that text, and checking reads
 * them back to repeat the same derivation, so hashes made with another count still match.
 * Malformed text gives false, while a failing OpenSSL call throws.
 */
#include "PasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace {
constexpr const char* kScheme = "pbkdf2-sha256";
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
// Also keeps the count within an int, as derive casts it. The bound has eight digits, which is why
// verify takes at most eight.
constexpr unsigned long kMaxIterations = 10000000;

std::string toHex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[p[i] >> 4]);
        out.push_back(digits[p[i] & 15]);
    }
    return out;
}

// Takes lower-case digits only, as toHex writes them: "a3" gives 163, "A3" fails. Empty text
// succeeds with no bytes, so verify tests for an empty salt itself.
bool fromHex(std::string_view hex, std::vector<unsigned char>& out) {
    if (hex.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int v = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = hex[i + k];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= c - '0';
            else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
            else return false;
        }
        out.push_back(static_cast<unsigned char>(v));
    }
    return true;
}

void derive(std::string_view password, const unsigned char* salt, size_t saltLen,
            unsigned iterations, unsigned char* out, size_t outLen) {
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                          static_cast<int>(saltLen), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(outLen), out) != 1)
        throw std::runtime_error("PBKDF2 failed");
}
}  // namespace

std::string PasswordHasher::hash(std::string_view password, unsigned iterations) {
    if (iterations == 0 || iterations > kMaxIterations) throw std::invalid_argument("iterations");
    unsigned char salt[kSaltBytes];
    if (RAND_bytes(salt, sizeof salt) != 1) throw std::runtime_error("no random salt");
    unsigned char digest[kHashBytes];
    derive(password, salt, sizeof salt, iterations, digest, sizeof digest);
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + toHex(salt, sizeof salt) +
           "$" + toHex(digest, sizeof digest);
}

bool PasswordHasher::verify(std::string_view password, std::string_view stored) {
    // scheme $ iterations $ salt $ hash
    std::string_view parts[4];
    size_t start = 0;
    for (int k = 0; k < 4; ++k) {
        // The last field runs to the end of the text, so a further "$" lands in the hash field and
        // fromHex rejects it.
        size_t end = k < 3 ? stored.find('$', start) : stored.size();
        if (end == std::string_view::npos) return false;
        parts[k] = stored.substr(start, end - start);
        start = end + 1;
    }
    if (parts[0] != kScheme || parts[1].empty() || parts[1].size() > 8) return false;
    unsigned long iterations = 0;
    for (char c : parts[1]) {
        if (c < '0' || c > '9') return false;
        iterations = iterations * 10 + static_cast<unsigned long>(c - '0');
    }
    if (iterations == 0 || iterations > kMaxIterations) return false;
    std::vector<unsigned char> salt, expected;
    // The salt may have any length but zero; the hash must fill the digest exactly, since the
    // comparison reads kHashBytes from both.
    if (!fromHex(parts[2], salt) || salt.empty() || !fromHex(parts[3], expected) ||
        expected.size() != kHashBytes)
        return false;
    unsigned char digest[kHashBytes];
    derive(password, salt.data(), salt.size(), static_cast<unsigned>(iterations), digest, sizeof digest);
    return CRYPTO_memcmp(digest, expected.data(), kHashBytes) == 0;
}
