#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include "EECipher.h"
#include "TestKeys.h"

namespace {
using Block = EECipherKeys::Block;

// DES of one block through OpenSSL directly.
void EcbEncrypt(const Block& key, uint8_t* block, bool encrypt)
{
    DES_cblock k;
    std::memcpy(k, key.data(), 8);
    DES_key_schedule ks;
    DES_set_key_unchecked(&k, &ks);
    DES_cblock in, out;
    std::memcpy(in, block, 8);
    DES_ecb_encrypt(&in, &out, &ks, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    std::memcpy(block, out, 8);
}

// CBC from a zero vector, built from single blocks.
void CbcEncrypt(const Block& key, uint8_t* data, size_t length)
{
    uint8_t chain[8] = {};
    for (size_t off = 0; off + 8 <= length; off += 8) {
        for (int i = 0; i < 8; ++i)
            data[off + i] ^= chain[i];
        EcbEncrypt(key, data + off, true);
        std::memcpy(chain, data + off, 8);
    }
}

Block Derive(Block k, const Block& d1, const Block& d2)
{
    for (auto& b : k)
        b &= 0xFE;
    Block m = k;
    EcbEncrypt(d1, k.data(), true);
    for (int i = 0; i < 8; ++i)
        k[i] = uint8_t((k[i] ^ m[i]) & (i % 2 ? 0xFE : 0x0E));
    EcbEncrypt(d2, k.data(), true);
    return k;
}

Block Hex(const char* s)
{
    Block b;
    EXPECT_TRUE(EECipherKeys::ParseHex(s, b));
    return b;
}
}

TEST(EECipher, DesAndCbcGiveThePublishedResults)
{
    struct Case {
        const char* key;
        const char* iv;
        std::string plain;
        std::vector<uint8_t> cipher;
    };
    const std::vector<Case> cases = {
        // the classic worked single-block example
        {"133457799bbcdff1", "0000000000000000", "\x01\x23\x45\x67\x89\xab\xcd\xef",
         {0x85, 0xe8, 0x13, 0x54, 0x0f, 0x0a, 0xb4, 0x05}},
        // the CBC example of the modes-of-operation standard
        {"0123456789abcdef", "1234567890abcdef", "Now is the time for all ",
         {0xe5, 0xc7, 0xcd, 0xde, 0x87, 0x2b, 0xf2, 0x7c, 0x43, 0xe9, 0x34, 0x00, 0x8c, 0x38, 0x9c, 0x0f,
          0x68, 0x37, 0x88, 0x49, 0x9a, 0x7c, 0x05, 0xf6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Block key = Hex(c.key), iv = Hex(c.iv);
        EECipher::Schedule s;
        EECipher::DESSetKey(key.data(), s);
        std::vector<uint8_t> data(c.plain.begin(), c.plain.end());
        EECipher::DESCrypt(s, data.data(), data.size(), iv.data(), true);
        EXPECT_EQ(data, c.cipher);
        EXPECT_EQ(iv, Hex(c.iv));  // the vector is not changed
        EECipher::DESCrypt(s, data.data(), data.size(), iv.data(), false);
        EXPECT_EQ(std::string(data.begin(), data.end()), c.plain);
    }
}

TEST(EECipher, EnciphersExactlyTheBodyBlocksAndTheHeaderMiddle)
{
    const EECipherKeys keys = TestKeys();
    const Block sendKey = Derive(keys.sendMaterial, keys.derivationKey1, keys.derivationKey2);
    Block derived = keys.sendMaterial;
    EECipher::DeriveDESKey(derived.data(), keys.derivationKey1, keys.derivationKey2);
    EXPECT_EQ(derived, sendKey);

    EECipher cipher(keys);
    std::mt19937 rng(7);
    struct Case {
        size_t length;
        size_t bodyEnd;  // end of the enciphered body
    };
    for (const Case c : {Case{64, 64}, Case{84, 80}, Case{92, 88}}) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> msg(c.length);
        for (auto& b : msg)
            b = uint8_t(rng());
        std::vector<uint8_t> expect = msg;
        CbcEncrypt(sendKey, expect.data() + 64, c.bodyEnd - 64);
        CbcEncrypt(sendKey, expect.data() + 4, 56);
        std::vector<uint8_t> got = msg;
        ASSERT_TRUE(cipher.Encode(got.data(), got.size()));
        EXPECT_EQ(got, expect);
        // The clear ranges really are clear.
        EXPECT_TRUE(std::equal(msg.begin(), msg.begin() + 4, got.begin()));
        EXPECT_TRUE(std::equal(msg.begin() + 60, msg.begin() + 64, got.begin() + 60));
        EXPECT_TRUE(std::equal(msg.begin() + long(c.bodyEnd), msg.end(), got.begin() + long(c.bodyEnd)));
        EXPECT_NE(got, msg);
        // Equal messages encipher alike: the chain starts afresh each time.
        std::vector<uint8_t> again = msg;
        cipher.Encode(again.data(), again.size());
        EXPECT_EQ(again, got);
        // The peer, receiving with our sending material, reads it back.
        EECipher peer(keys.swapped());
        peer.Decode(got.data(), got.size());
        EXPECT_EQ(got, msg);
    }
}

TEST(EECipher, KeyFileIsReadOnlyWhenPrivate)
{
    char dir[] = "/tmp/eekeys-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/keys";
    auto write = [&](const std::string& text, mode_t mode) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size()));
        ::close(fd);
        ::chmod(path.c_str(), mode);
    };
    struct Case {
        const char* what;
        std::string text;
        mode_t mode;
        bool ok;
        const char* errorPart;
    };
    const std::string good = TestKeyFileText();
    const std::vector<Case> cases = {
        {"good", good, 0600, true, ""},
        {"read-only for the owner", good, 0400, true, ""},
        {"readable by the group", good, 0640, false, "readable by its owner only"},
        {"readable by all", good, 0644, false, "readable by its owner only"},
        {"a value missing", "SendKeyMaterial=13579bdf02468ace\n", 0600, false, "lacks ReceiveKeyMaterial"},
        {"short hex", good + "DerivationKey1=0f1e\n", 0600, false, "bad line 6"},
        {"unknown name", "Other=0011223344556677\n", 0600, false, "bad line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.text, c.mode);
        EECipherKeys k;
        std::string error;
        EXPECT_EQ(EECipherKeys::LoadFile(path, k, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(k.receiveMaterial, TestKeys().receiveMaterial);
            EXPECT_EQ(k.derivationKey2, TestKeys().derivationKey2);
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
            EXPECT_EQ(error.find("13579bdf"), std::string::npos);  // no key text in messages
        }
    }
    EECipherKeys k;
    std::string error;
    EXPECT_FALSE(EECipherKeys::LoadFile(std::string(dir) + "/none", k, error));
    std::filesystem::remove_all(dir);
}
