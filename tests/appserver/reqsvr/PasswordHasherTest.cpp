/*
 * Checks that a stored password text names its scheme and iteration count, matches only the
 * password it was made from, and differs from one hashing to the next.
 */
#include <gtest/gtest.h>

#include "PasswordHasher.h"

namespace {

TEST(PasswordHasher, VerifiesOnlyTheRightPassword) {
    const std::string stored = PasswordHasher::hash("correct horse", 1000);
    // rfind with position 0 looks only at the start, so this tests for the prefix, in which the
    // 1000 is the iteration count passed above.
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$1000$", 0), 0u) << stored;
    EXPECT_TRUE(PasswordHasher::verify("correct horse", stored));
    // Near misses: nothing, one character too many, another case, one character too few.
    for (const char* wrong : {"", "correct horse ", "Correct horse", "correct hors"})
        EXPECT_FALSE(PasswordHasher::verify(wrong, stored)) << wrong;
    // Each hash has its own salt.
    EXPECT_NE(PasswordHasher::hash("correct horse", 1000), stored);
}

TEST(PasswordHasher, MalformedStoredTextsNeverMatch) {
    const std::string good = PasswordHasher::hash("pw", 1000);
    const std::string salt = good.substr(20, 32);
    const std::string hash = good.substr(53);
    const std::vector<std::string> bad = {
        "", "pw", "$$$", "pbkdf2-sha256$1000$" + salt, "md5$1000$" + salt + "$" + hash,
        "pbkdf2-sha256$0$" + salt + "$" + hash, "pbkdf2-sha256$99999999999$" + salt + "$" + hash,
        "pbkdf2-sha256$-1$" + salt + "$" + hash, "pbkdf2-sha256$1000$$" + hash,
        "pbkdf2-sha256$1000$" + salt + "$" + hash.substr(2), "pbkdf2-sha256$1000$zz" + salt + "$" + hash,
        "pbkdf2-sha256$1000$" + salt + "$" + hash + "00"};
    // The intact text must match first; a verify that refused everything would pass the loop
    // below.
    ASSERT_TRUE(PasswordHasher::verify("pw", good));
    for (const auto& b : bad) EXPECT_FALSE(PasswordHasher::verify("pw", b)) << b;
    // An iteration count of zero is a caller's mistake when hashing and throws.
    EXPECT_THROW(PasswordHasher::hash("pw", 0), std::invalid_argument);
}

}  // namespace
