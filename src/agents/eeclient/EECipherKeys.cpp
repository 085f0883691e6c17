/*
 * Fills the four key blocks from hexadecimal text, a key file or an agent's settings. LoadSettings
 * is the entry for agents: a non-empty KeyFile value sends it to LoadFile, otherwise it reads the
 * four values itself. Text from any source goes through ParseHex, and kNames with byIndex ties
 * each name to its block.
 */
#include "EECipherKeys.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <strings.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QELRegKey.h"

// The order must match the cases of byIndex, since the loaders use one index for both.
const char* const EECipherKeys::kNames[4] = {"SendKeyMaterial", "ReceiveKeyMaterial", "DerivationKey1",
                                             "DerivationKey2"};

EECipherKeys::Block& EECipherKeys::byIndex(int i)
{
    switch (i) {
    case 0: return sendMaterial;
    case 1: return receiveMaterial;
    case 2: return derivationKey1;
    default: return derivationKey2;
    }
}

EECipherKeys EECipherKeys::swapped() const
{
    EECipherKeys k = *this;
    std::swap(k.sendMaterial, k.receiveMaterial);
    return k;
}

EECipherKeys EECipherKeys::FromHex(const char* send, const char* receive, const char* first, const char* second)
{
    EECipherKeys k;
    const char* texts[4] = {send, receive, first, second};
    for (int i = 0; i < 4; ++i)
        ParseHex(texts[i] ? texts[i] : "", k.byIndex(i));
    return k;
}

bool EECipherKeys::ParseHex(const std::string& text, Block& out)
{
    // All checks come before the first write, so a rejected text leaves the block as it was. The
    // digit test also matters to std::stoul, which would accept a sign or leading blanks and throw
    // on text without digits.
    if (text.size() != 16)
        return false;
    for (size_t i = 0; i < 16; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    for (size_t i = 0; i < 8; ++i)
        out[i] = uint8_t(std::stoul(text.substr(2 * i, 2), nullptr, 16));
    return true;
}

namespace {
std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
}

bool EECipherKeys::LoadFile(const std::string& path, EECipherKeys& keys, std::string& error)
{
    // O_NOFOLLOW refuses a symbolic link as the last part of the path. The checks below use the
    // open descriptor, so they apply to the very file that is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = "cannot open the key file " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "the key file " + path + " is not a regular file";
        return false;
    }
    // Mode 0600 or 0400 passes; 0640 fails because 077 covers every group and other bit.
    if ((st.st_uid != 0 && st.st_uid != geteuid()) || (st.st_mode & 077) != 0) {
        ::close(fd);
        error = "the key file " + path + " must belong to root (or this user) and be readable by its owner only";
        return false;
    }
    std::string text;
    char buf[1024];
    ssize_t n;
    // The size limit keeps a huge file from filling memory; text beyond about 64 KiB is not
    // parsed.
    while ((n = ::read(fd, buf, sizeof buf)) > 0 && text.size() < 65536)
        text.append(buf, size_t(n));
    ::close(fd);

    bool seen[4] = {};
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        ++lineNo;
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        line = Trim(line);
        if (line.empty())
            continue;
        size_t eq = line.find('=');
        std::string name = eq == std::string::npos ? line : Trim(line.substr(0, eq));
        int idx = -1;
        for (int i = 0; i < 4; ++i)
            if (strcasecmp(name.c_str(), kNames[i]) == 0)
                idx = i;
        // The order of the tests matters: byIndex would map -1 to the fourth block, and without
        // '=' the sum eq + 1 wraps to 0 and would parse the whole line. The message gives only the
        // line number, so no key text leaks into it.
        if (idx < 0 || eq == std::string::npos || !ParseHex(Trim(line.substr(eq + 1)), keys.byIndex(idx))) {
            error = "the key file " + path + " has a bad line " + std::to_string(lineNo);
            return false;
        }
        // A name given twice is accepted, and the later line wins.
        seen[idx] = true;
    }
    for (int i = 0; i < 4; ++i)
        if (!seen[i]) {
            error = std::string("the key file ") + path + " lacks " + kNames[i];
            return false;
        }
    return true;
}

bool EECipherKeys::LoadSettings(const QELRegKey& settings, const std::string& where, EECipherKeys& keys,
                                std::string& error, bool& fromFile)
{
    QELString file;
    // A KeyFile that is set decides alone: if it fails to load, the separate values are not tried.
    fromFile = settings.GetValue("KeyFile", file) && !file.empty();
    if (fromFile)
        return LoadFile(file, keys, error);
    for (int i = 0; i < 4; ++i) {
        const char* name = kNames[i];
        std::vector<unsigned char> bytes;
        QELString text;
        Block& block = keys.byIndex(i);
        // A binary value must be exactly 8 bytes; otherwise the same name is read as text of 16
        // digits.
        if (settings.GetValue(name, bytes) && bytes.size() == 8) {
            std::copy(bytes.begin(), bytes.end(), block.begin());
        } else if (!(settings.GetValue(name, text) && ParseHex(text, block))) {
            error = std::string("the value ") + name + " of " + where +
                    " is missing or not 8 bytes, and no KeyFile is set";
            return false;
        }
    }
    return true;
}
