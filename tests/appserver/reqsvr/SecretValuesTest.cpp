// Passwords among the attributes: sealed with the server's key, never kept
// in clear, answered masked, refused without a key; the key file must be
// the server user's alone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "ObjID.h"
#include "ReqSvrXmit.h"
#include "SecretValues.h"
#include "ServiceFixture.h"

namespace {

// Tests password handling at three levels: sealing and opening plain strings, loading a key from
// files of differing mode and content, and setting and reading attributes through a service with
// its store. The sealing test and the service test share one 32-byte key, so a test can open by
// itself what the service has stored. The service tests compare two views of one attribute: the
// text held in the store and the text a client is answered.
const std::vector<unsigned char> kKey(32, 0x5a);

TEST(SecretValues, SealedValuesOpenWithTheirKeyOnlyAndNeverHoldTheClearText)
{
    const auto a = SecretValues::seal(kKey, "S3CR#T$@");
    const auto b = SecretValues::seal(kKey, "S3CR#T$@");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(SecretValues::isSealed(*a));
    EXPECT_EQ(a->find("S3CR#T$@"), std::string::npos);
    EXPECT_NE(*a, *b);  // a fresh nonce each time
    EXPECT_EQ(SecretValues::open(kKey, *a), "S3CR#T$@");
    EXPECT_FALSE(SecretValues::open(std::vector<unsigned char>(32, 0x11), *a));
    std::string tampered = *a;
    // Choosing the replacement by the character already there guarantees a change: an 'A' becomes
    // 'B', anything else becomes 'A'. Writing a fixed 'A' would sometimes leave the sealed text
    // intact, and it would then open.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(SecretValues::open(kKey, tampered));
    // Text that was never sealed gives no value; it is not handed back as if it had been opened.
    EXPECT_FALSE(SecretValues::open(kKey, "S3CR#T$@"));
    EXPECT_FALSE(SecretValues::seal(std::vector<unsigned char>(16, 1), "x"));
}

TEST(SecretValues, SecretsAreTheAttributesNamedPassword)
{
    for (const char* name : {"OmegamonPassword", "UploadPassword", "password"}) EXPECT_TRUE(SecretValues::isSecret(name));
    // "PasswordHint" shows that the word at the start of a name is not enough.
    for (const char* name : {"PasswordHint", "OmegamonUserID", "Pass", ""}) EXPECT_FALSE(SecretValues::isSecret(name));
}

class SecretKeyFile : public ::testing::Test {
protected:
    std::string Write(const std::string& content, mode_t mode)
    {
        // The counter gives each call a new file, so the mode set for one case cannot affect
        // writing the next.
        const std::string path = dir.file("key" + std::to_string(++m_n));
        // The stream is a temporary and closes at the end of this statement, so the content is on
        // file before the mode changes. The mode comes last because 0400 would stop an ordinary
        // user from opening the file for writing.
        std::ofstream(path, std::ios::binary) << content;
        ::chmod(path.c_str(), mode);
        return path;
    }
    TempDir dir;

private:
    int m_n = 0;
};

TEST_F(SecretKeyFile, TheKeyIsReadOnlyFromAFileNoOneElseMayReadOrWrite)
{
    const std::string hex(64, 'a');
    struct Case {
        const char* what;
        std::string content;
        mode_t mode;
        bool taken;
    };
    // Each refused row breaks one rule only: the three with a wrong mode hold a well-formed key,
    // and the two with wrong content have mode 0600.
    const Case cases[] = {{"32 raw bytes, owner only", std::string(32, 'k'), 0600, true},
                          {"64 hex digits and a line end", hex + "\n", 0400, true},
                          {"readable by the group", std::string(32, 'k'), 0640, false},
                          {"readable by everyone", hex, 0644, false},
                          {"writable by others", std::string(32, 'k'), 0602, false},
                          {"too short", std::string(16, 'k'), 0600, false},
                          {"not hexadecimal", std::string(64, 'z'), 0600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto key = SecretValues::loadKey(Write(c.content, c.mode), why);
        EXPECT_EQ(key.has_value(), c.taken) << why;
        if (key) {
            EXPECT_EQ(key->size(), SecretValues::kKeyBytes);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
    std::string why;
    // The target alone would be accepted, so the refusal below is due to the link.
    const std::string target = Write(std::string(32, 'k'), 0600), link = dir.file("link");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_FALSE(SecretValues::loadKey(link, why));
    EXPECT_FALSE(SecretValues::loadKey(dir.file("missing"), why));
}

class SecretAttributes : public ServiceFixture {
protected:
    int Set(const char* attr, const char* text)
    {
        tagQELVARIANT value{};
        ReqSvrXmit::fill(value, StoreValue::ofText(text));
        // The field only points at the local value, which therefore has to stay filled until the
        // service call has returned.
        tagQELVFIELD field{attrId(attr), &value};
        const int r = service->SetObjAttr(adminToken, system, field, 0);
        QELXmit::clear(value);
        return r;
    }
    // Reads the store directly, past the service's masking. An attribute that is absent and one
    // holding empty text both come back as "".
    std::string Stored(const char* attr) { return store->objAttr(ReqSvrXmit::id(system), attrId(attr)).value_or(StoreValue{}).s; }
    // Asks for the attribute twice, in the list of all attributes and singly, and expects the same
    // text, so masking cannot differ between the two calls. "(none)" remains if the list lacks the
    // attribute or its value.
    std::string Answered(const char* attr)
    {
        tagQELVFIELDV* fields = nullptr;
        EXPECT_EQ(service->FindObjAttrs(adminToken, system, &fields), RET_OK);
        std::string text = "(none)";
        for (uint32_t i = 0; fields && i < fields->count; ++i)
            if (fields->fields[i].attrID == attrId(attr) && fields->fields[i].value)
                text = ReqSvrXmit::value(*fields->fields[i].value)->s;
        QELXmit::release(fields);
        tagQELVARIANT* one = nullptr;
        EXPECT_EQ(service->FindObjAttr(adminToken, system, attrId(attr), &one), RET_OK);
        EXPECT_EQ(ReqSvrXmit::value(*one)->s, text);
        QELXmit::release(one);
        return text;
    }
    void SetUp() override
    {
        ServiceFixture::SetUp();
        system = {1, *store->classNumber("OMEG")};  // OMEGA1, a performance monitor
    }
    tagSTRUCT_OBJID system{};
};

TEST_F(SecretAttributes, APasswordIsKeptSealedAndAnsweredMaskedAndRefusedWithoutAKey)
{
    // Without a key nothing is kept.
    EXPECT_EQ(Set("OmegamonPassword", "PW#1"), RET_REFUSED);
    EXPECT_EQ(Stored("OmegamonPassword"), "");
    service->setSecretKey(kKey);
    ASSERT_EQ(Set("OmegamonPassword", "PW#1"), RET_OK);
    const std::string sealed = Stored("OmegamonPassword");
    EXPECT_TRUE(SecretValues::isSealed(sealed));
    EXPECT_EQ(SecretValues::open(kKey, sealed), "PW#1");
    EXPECT_EQ(Answered("OmegamonPassword"), SecretValues::kMask);
    // The journal carries no clear text either.
    for (const JournalEntry& e : store->journalSince(0, 100000)) EXPECT_EQ(e.value.s.find("PW#1"), std::string::npos);
    // The mask sent back changes nothing; an empty text clears.
    EXPECT_EQ(Set("OmegamonPassword", SecretValues::kMask), RET_OK);
    // Sealing the same text twice gives different results, so an unchanged stored text shows that
    // the mask was not sealed as a new password.
    EXPECT_EQ(Stored("OmegamonPassword"), sealed);
    EXPECT_EQ(Set("OmegamonPassword", ""), RET_OK);
    EXPECT_EQ(Stored("OmegamonPassword"), "");
    // A cleared password is answered as empty text, not as the mask, so a client can tell set from
    // unset.
    EXPECT_EQ(Answered("OmegamonPassword"), "");
    // Other attributes are answered as they are.
    ASSERT_EQ(Set("OmegamonUserID", "OPER2"), RET_OK);
    EXPECT_EQ(Answered("OmegamonUserID"), "OPER2");
}

}  // namespace
