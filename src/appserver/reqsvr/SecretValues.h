#pragma once
// Secrets among the attributes: an attribute whose name ends in "Password"
// is written by clients and read back by none. The server keeps such a value
// sealed (AES-256-GCM, a fresh nonce per value) with a key it reads from a
// file that belongs to its own user and that no one else may read or write;
// it must present the clear text to the mainframe monitor later, so a hash
// would not do. Without a key a secret is refused, never kept in clear.
// Clients reading a secret get the mask; an empty secret stays empty.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SecretValues {
constexpr const char* kMask = "********";
constexpr size_t kKeyBytes = 32;

bool isSecret(std::string_view attrName);

// The key in the file: 32 raw bytes or 64 hexadecimal digits (a trailing
// line end allowed). Nothing when the file is not a regular file owned by
// this process's user with no group or other access, or holds no key; why
// tells which.
std::optional<std::vector<unsigned char>> loadKey(const std::string& path, std::string& why);

// "sealed:" and the base64 text of nonce, tag and cipher text.
std::optional<std::string> seal(const std::vector<unsigned char>& key, std::string_view clear);
// The clear text of a sealed value; nothing when it is not one or was not
// sealed with this key.
std::optional<std::string> open(const std::vector<unsigned char>& key, std::string_view sealed);
bool isSealed(std::string_view value);
}  // namespace SecretValues
