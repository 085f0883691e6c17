#pragma once
// Proof that a remote-execution request comes from a holder of the shared
// key: the server hands out a one-use random challenge, the client answers
// with HMAC-SHA256 over the operation, the challenge and the request. The
// key never crosses the wire.
//
// Key file: the key is the file's bytes (a final line end is dropped), at
// least 16 of them. The file must belong to root or to the user running the
// program and must not be readable or writable by group or others.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QELRExecAuth {

using Challenge = std::array<uint8_t, 32>;
using Proof = std::array<uint8_t, 32>;

// The registry key of the remote-execution settings ("KeyFile", "Endpoint",
// "Port"), in the user hive first, then the machine hive.
extern const char* const kSettingsKey;

// Reads a key file; false and `error` when it cannot be used.
bool LoadKey(const std::string& path, std::vector<uint8_t>& key, std::string& error);
Challenge NewChallenge();
Proof Prove(const std::vector<uint8_t>& key, uint8_t op, const Challenge& challenge,
            const std::vector<uint8_t>& request);
bool Verify(const std::vector<uint8_t>& key, uint8_t op, const Challenge& challenge,
            const std::vector<uint8_t>& request, const Proof& proof);
// The request bytes that a proof covers: the words of a start, each with
// its length, or the process id of a kill.
std::vector<uint8_t> StartRequest(const std::vector<std::string>& words);
std::vector<uint8_t> KillRequest(int32_t pid);

}  // namespace QELRExecAuth
