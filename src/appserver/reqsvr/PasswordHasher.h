#pragma once
// Salted password hashes (PBKDF2-HMAC-SHA256 from OpenSSL). A stored hash is
// self-describing text: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
#include <string>
#include <string_view>

class PasswordHasher {
public:
    static constexpr unsigned kDefaultIterations = 100000;

    // A new hash with a fresh random 16-byte salt.
    static std::string hash(std::string_view password, unsigned iterations = kDefaultIterations);
    // True when `password` matches `stored`; a malformed stored text never
    // matches. The comparison takes constant time.
    static bool verify(std::string_view password, std::string_view stored);
};
