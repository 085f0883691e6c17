/*
 * Encrypts secret attribute values with AES-256-GCM and turns them into printable text behind a
 * fixed prefix, and reverses that. The key comes from loadKey, which takes it from a file that
 * passes ownership and mode checks; seal and open then receive it as an argument, and no state is
 * kept between calls. Both sides depend on one byte layout, nonce then tag then ciphertext, so a
 * change to it in one makes values sealed earlier unreadable. Failures come back as nullopt, and
 * only loadKey gives a reason.
 */
#include "SecretValues.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <memory>

namespace SecretValues {
namespace {
constexpr std::string_view kPrefix = "sealed:";
constexpr int kNonceBytes = 12, kTagBytes = 16;
constexpr size_t kMaxSecret = 4096;

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string base64(const std::vector<unsigned char>& bytes)
{
    // The extra byte is for the NUL that EVP_EncodeBlock writes; its return value leaves the NUL
    // out, so the resize drops it.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
    out.resize(size_t(n));
    return out;
}

std::optional<std::vector<unsigned char>> unbase64(std::string_view text)
{
    // The largest sealed value is 12 + 16 + 4096 = 4124 bytes, or 5500 characters of base64, which
    // fits under this limit of 8192.
    if (text.empty() || text.size() % 4 != 0 || text.size() > 2 * kMaxSecret) return std::nullopt;
    std::vector<unsigned char> out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0) return std::nullopt;
    size_t size = size_t(n);
    // EVP_DecodeBlock counts padding as zero bytes: 34 bytes encode to 48 characters ending in
    // "==", decode to 36, and come back to 34 here.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --size;
    out.resize(size);
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}
}  // namespace

// Matches the end of the name in any letter case: "dbPassword" is a secret, "passwordHint" is not.
bool isSecret(std::string_view attrName)
{
    constexpr std::string_view suffix = "password";
    if (attrName.size() < suffix.size()) return false;
    const std::string_view tail = attrName.substr(attrName.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i]) return false;
    return true;
}

// Looks at the prefix only; whether the rest decodes and authenticates shows up in open.
bool isSealed(std::string_view value) { return value.substr(0, kPrefix.size()) == kPrefix; }

std::optional<std::vector<unsigned char>> loadKey(const std::string& path, std::string& why)
{
    // The global qualifier is needed because this namespace has an open of its own. O_NOFOLLOW
    // refuses a path whose last component is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open the key file " + path;
        return std::nullopt;
    }
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    struct stat st {};
    // Checks the open descriptor, not the path, so the result holds for the very file that is read
    // below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "the key file " + path + " is not a regular file";
        return std::nullopt;
    }
    // Any group or other permission bit refuses the file: 0600 and 0400 pass, 0640 does not.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        why = "the key file " + path + " must belong to this server's user and be readable by it alone";
        return std::nullopt;
    }
    // Room for a key in hex plus a two-byte line end.
    unsigned char buf[2 * kKeyBytes + 2];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
        why = "cannot read the key file " + path;
        return std::nullopt;
    }
    size_t size = size_t(n);
    // A raw key is taken before line ends are trimmed, since its last byte may happen to equal
    // '\n' or '\r'.
    if (size == kKeyBytes) return std::vector<unsigned char>(buf, buf + kKeyBytes);
    while (size > 0 && (buf[size - 1] == '\n' || buf[size - 1] == '\r')) --size;
    if (size == 2 * kKeyBytes) {
        std::vector<unsigned char> key(kKeyBytes);
        for (size_t i = 0; i < kKeyBytes; ++i) {
            const int hi = hexDigit(char(buf[2 * i])), lo = hexDigit(char(buf[2 * i + 1]));
            // A character that is not hex leaves the loop for the error below, so a partly filled
            // key is not returned.
            if (hi < 0 || lo < 0) break;
            key[i] = static_cast<unsigned char>(hi * 16 + lo);
            if (i + 1 == kKeyBytes) return key;
        }
    }
    why = "the key file " + path + " holds no key of 32 bytes";
    return std::nullopt;
}

std::optional<std::string> seal(const std::vector<unsigned char>& key, std::string_view clear)
{
    if (key.size() != kKeyBytes || clear.size() > kMaxSecret) return std::nullopt;
    // GCM ciphertext is as long as its input: 6 characters give 34 bytes, 48 in base64, 55 with
    // the prefix.
    std::vector<unsigned char> out(size_t(kNonceBytes + kTagBytes) + clear.size());
    unsigned char* nonce = out.data();
    unsigned char* tag = nonce + kNonceBytes;
    unsigned char* cipher = tag + kTagBytes;
    // A fresh nonce for each call is essential, as repeating one under the same key breaks GCM. It
    // also makes equal texts seal to different values.
    if (RAND_bytes(nonce, kNonceBytes) != 1) return std::nullopt;
    Ctx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0, total = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), cipher, &len, reinterpret_cast<const unsigned char*>(clear.data()),
                          int(clear.size())) != 1)
        return std::nullopt;
    total = len;
    // The tag exists only after the final step, so the order of these two calls matters.
    if (EVP_EncryptFinal_ex(ctx.get(), cipher + total, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag) != 1)
        return std::nullopt;
    return std::string(kPrefix) + base64(out);
}

std::optional<std::string> open(const std::vector<unsigned char>& key, std::string_view sealed)
{
    if (key.size() != kKeyBytes || !isSealed(sealed)) return std::nullopt;
    auto bytes = unbase64(sealed.substr(kPrefix.size()));
    // Anything shorter than nonce and tag is refused, which keeps cipherLen from going negative.
    if (!bytes || bytes->size() < size_t(kNonceBytes + kTagBytes)) return std::nullopt;
    unsigned char* nonce = bytes->data();
    unsigned char* tag = nonce + kNonceBytes;
    const unsigned char* cipher = tag + kTagBytes;
    const int cipherLen = int(bytes->size()) - kNonceBytes - kTagBytes;
    std::string clear(size_t(cipherLen), '\0');
    Ctx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()), &len, cipher, cipherLen) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) != 1)
        return std::nullopt;
    int last = 0;
    // The tag is verified here. Until this succeeds the decrypted bytes are unauthenticated, so a
    // wrong key or an altered value yields nullopt, not garbled text.
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()) + len, &last) != 1)
        return std::nullopt;
    clear.resize(size_t(len + last));
    return clear;
}
}  // namespace SecretValues
