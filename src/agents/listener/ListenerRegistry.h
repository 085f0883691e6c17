#pragma once
// Where the listener keeps its settings (machine hive) and how it finds the
// cipher keys.
#include <string>

#include "EECipherKeys.h"
#include "QELString.h"

namespace ListenerRegistry {
// The product's root key and the listener's component key.
extern const char* const kRoot;
extern const char* const kComponent;
extern const char* const kServiceName;
extern const char* const kAppId;

QELString Path(const char* below);  // kComponent + "\\" + below

// The cipher keys, from the key file named by Settings\Cipher "KeyFile", or
// else from the values SendKeyMaterial, ReceiveKeyMaterial, DerivationKey1
// and DerivationKey2 of that key (8 bytes binary, or 16 hexadecimal digits).
// On failure `error` says what is missing; it never holds key text.
bool LoadCipherKeys(EECipherKeys& keys, std::string& error);
}
