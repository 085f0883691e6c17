#pragma once
// Status values of the run time: fault codes that travel in fault PDUs, and
// the local outcomes of a client call.
#include <cstdint>

namespace RpcStatus {

constexpr uint32_t Ok = 0;

// Fault codes sent by the server.
constexpr uint32_t OpRangeError = 0x1C010002;      // nca_op_rng_error: unknown operation number
constexpr uint32_t UnknownInterface = 0x1C010003;  // nca_unk_if: context not bound
constexpr uint32_t ProtocolError = 0x1C01000B;     // nca_proto_error
constexpr uint32_t ServerTooBusy = 0x1C010014;     // nca_server_too_busy
constexpr uint32_t RemoteNoMemory = 0x1C00001B;    // nca_s_fault_remote_no_memory: call too large
constexpr uint32_t FaultUnspecified = 0x1C000012;  // nca_s_fault_unspec: the manager raised
constexpr uint32_t BadStubData = 0x000006F7;       // stub data that does not decode

// Local outcomes of a client call (never on the wire).
constexpr uint32_t CommFailure = 0x16C9A016;         // connection lost or refused
constexpr uint32_t CallTimeout = 0x16C9A01A;         // no answer before the call deadline
constexpr uint32_t BindRefused = 0x16C9A0B1;         // bind_nak or context refused
constexpr uint32_t InvalidBinding = 0x16C9A0A3;      // binding string that does not parse
constexpr uint32_t ProtocolViolation = 0x16C9A0C6;   // malformed answer from the server

}  // namespace RpcStatus
