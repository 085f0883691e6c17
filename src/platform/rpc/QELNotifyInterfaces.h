#pragma once
// The three notification interfaces as a server offers them, and their
// identities for clients. Each call is decoded, handed to the handler that
// `target` answers at the time of the call, and its status and result sent
// back; the decoded records are freed after the handler returns. When
// `target` answers null the call answers 2 (failed) with status 0.
//
//   server.AddInterface(QELNotifyInterfaces::ModelNotifications(target));
//   server.AddInterface(QELNotifyInterfaces::Probes(target));
//   server.AddInterface(QELNotifyInterfaces::Invalidations(target));
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "QELNotifyHandler.h"
#include "RpcInterface.h"

namespace QELNotifyInterfaces {

using Target = std::function<QELNotifyHandler*()>;

const RpcSyntaxId& ModelNotificationsId();  // 8c5203c0-729e-11cf-816d-000083a7cc10 v1.1, 11 procedures
const RpcSyntaxId& ProbesId();              // 96995ca0-729e-11cf-816d-000083a7cc10 v1.1, 3 procedures
const RpcSyntaxId& InvalidationsId();       // 8c5203c1-729e-11cf-816d-000083a7cc10 v1.1, 2 procedures

// Procedure 10 of the model notifications, after the ten of the interface:
// several calls of the model-notification and invalidation procedures in
// one, each as its own call would carry it, run one after the other in
// their order. A console without it answers the operation-range fault; its
// calls then go one by one.
//
//   [in] u32 n, then n times: u16 interface (0 model notifications,
//   1 invalidations), u16 procedure, u32 size (conformance), u32 size,
//   the stub bytes, padding to 4
//
// The answer is that of every procedure: status 0 and 0 when every call
// was taken and answered 0, else 2.
constexpr uint16_t kSeveralCalls = 10;
enum CallInterface : uint16_t { ModelNotificationsCall = 0, InvalidationsCall = 1 };
struct CallRef {
    uint16_t iface = ModelNotificationsCall;
    uint16_t opnum = 0;
    std::span<const uint8_t> stub;
};
void writeSeveralCalls(NdrWriter& out, std::span<const CallRef> calls);
// Reads them back; raises NdrError for bytes that do not decode. The stubs
// point into the reader's data.
std::vector<CallRef> readSeveralCalls(NdrReader& in);

RpcInterface ModelNotifications(Target target);
RpcInterface Probes(Target target);
RpcInterface Invalidations(Target target);

}  // namespace QELNotifyInterfaces
