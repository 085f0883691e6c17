/*
 * Loads the shared key and computes keyed proofs over an operation, a challenge and the bytes of a
 * request. The request bytes come from StartRequest or KillRequest and go into Prove; Verify
 * repeats that computation and compares. Both ends must build identical bytes, so a change of
 * layout here has to reach both at once. No function keeps state between calls.
 */
#include "QELRExecAuth.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace QELRExecAuth {

const char* const kSettingsKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Components\\QELRExecServer\\Settings";

bool LoadKey(const std::string& path, std::vector<uint8_t>& key, std::string& error)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = "cannot open the key file " + path;
        return false;
    }
    struct stat st {};
    // Tests the open descriptor and not the path, so the file that is checked is the very one read
    // below.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_uid != 0 && st.st_uid != geteuid()) ||
        (st.st_mode & (S_IRWXG | S_IRWXO))) {
        close(fd);
        error = "the key file " + path + " must be a file of root or of this user, closed to group and others";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[512];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0 && bytes.size() < 4096) bytes.insert(bytes.end(), buf, buf + n);
    close(fd);
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
    // Measured after the line ends are gone: 15 characters and a newline are refused.
    if (bytes.size() < 16) {
        error = "the key in " + path + " is shorter than 16 bytes";
        return false;
    }
    // The caller's key is replaced only on success.
    key = std::move(bytes);
    return true;
}

Challenge NewChallenge()
{
    Challenge c{};
    if (RAND_bytes(c.data(), static_cast<int>(c.size())) != 1) throw std::runtime_error("no random bytes");
    return c;
}

Proof Prove(const std::vector<uint8_t>& key, uint8_t op, const Challenge& challenge, const std::vector<uint8_t>& request)
{
    std::vector<uint8_t> message;
    // Operation and challenge have fixed lengths, 1 and 32 bytes, so the request always starts at
    // byte 33.
    message.push_back(op);
    message.insert(message.end(), challenge.begin(), challenge.end());
    message.insert(message.end(), request.begin(), request.end());
    Proof p{};
    unsigned len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(), message.size(), p.data(), &len);
    return p;
}

bool Verify(const std::vector<uint8_t>& key, uint8_t op, const Challenge& challenge, const std::vector<uint8_t>& request,
            const Proof& proof)
{
    Proof want = Prove(key, op, challenge, request);
    // Compares in constant time, so the duration does not reveal how many bytes matched.
    return CRYPTO_memcmp(want.data(), proof.data(), want.size()) == 0;
}

std::vector<uint8_t> StartRequest(const std::vector<std::string>& words)
{
    std::vector<uint8_t> out;
    for (const auto& w : words) {
        uint32_t n = static_cast<uint32_t>(w.size());
        // The length goes first, lowest byte first, so that "ab", "c" and "a", "bc" give different
        // bytes.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
        out.insert(out.end(), w.begin(), w.end());
    }
    return out;
}

std::vector<uint8_t> KillRequest(int32_t pid)
{
    uint32_t v = static_cast<uint32_t>(pid);
    // Lowest byte first: 4711 (0x1267) gives 67 12 00 00.
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

}  // namespace QELRExecAuth
