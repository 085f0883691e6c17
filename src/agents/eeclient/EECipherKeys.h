#pragma once
// The four secret values of the event-enablement cipher: the key material of
// the two directions and the two derivation keys. They equal the values the
// event-enablement host uses and come from settings, never from the program.
//
// Key file form (one value a line, 16 hexadecimal digits; '#' starts a comment):
//   SendKeyMaterial=0123456789abcdef
//   ReceiveKeyMaterial=...
//   DerivationKey1=...
//   DerivationKey2=...
// The file must belong to root or to the user running the program and must
// not be readable or writable by group or others.
#include <array>
#include <cstdint>
#include <string>

class QELRegKey;

struct EECipherKeys {
    using Block = std::array<uint8_t, 8>;
    Block sendMaterial{};
    Block receiveMaterial{};
    Block derivationKey1{};
    Block derivationKey2{};

    // The names of the four values, in the order above.
    static const char* const kNames[4];
    Block& byIndex(int i);

    // The host's view: what one side sends with, the other receives with.
    EECipherKeys swapped() const;

    // Four values from 16 hexadecimal digits each (a block stays zero where
    // its text is not such digits).
    static EECipherKeys FromHex(const char* send, const char* receive, const char* first, const char* second);
    // Parses 16 hexadecimal digits into a block.
    static bool ParseHex(const std::string& text, Block& out);
    // Reads a key file; on failure `error` says why (no key text in it).
    static bool LoadFile(const std::string& path, EECipherKeys& keys, std::string& error);
    // Reads the keys from the settings key of an agent (`where` names it in
    // messages): the key file named by its "KeyFile" value, or else its four
    // values named above (8 bytes binary, or 16 hexadecimal digits).
    // `fromFile` tells which was used. On failure `error` says what is
    // missing; it never holds key text.
    static bool LoadSettings(const QELRegKey& settings, const std::string& where, EECipherKeys& keys,
                             std::string& error, bool& fromFile);
};
