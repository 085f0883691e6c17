#pragma once
// A DCE UUID and the syntax identifier (UUID + version) of an interface or a
// transfer syntax. Bytes are kept in the order of the text form; on the wire
// the first three fields follow the sender's integer representation.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct RpcUuid {
    std::array<uint8_t, 16> bytes{};

    // "8a885d04-1ceb-11c9-9fe8-08002b104860"; nullopt for anything else.
    static std::optional<RpcUuid> parse(std::string_view text);
    // Like parse, for constants in code; a bad text gives the nil UUID.
    static RpcUuid fromString(std::string_view text);
    // A random (version 4) UUID from the system's random source; one that
    // nobody can guess serves as a capability.
    static RpcUuid random();
    std::string toString() const;
    bool isNil() const;

    // 16 wire bytes <-> UUID, little-endian or big-endian fields.
    void toWire(uint8_t* out, bool bigEndian = false) const;
    static RpcUuid fromWire(const uint8_t* in, bool bigEndian = false);

    bool operator==(const RpcUuid&) const = default;
};

struct RpcSyntaxId {
    RpcUuid uuid;
    uint16_t major = 0;
    uint16_t minor = 0;

    bool operator==(const RpcSyntaxId&) const = default;
    std::string toString() const;  // "uuid v1.1"
};

// The NDR 2.0 transfer syntax.
const RpcSyntaxId& NdrTransferSyntax();
