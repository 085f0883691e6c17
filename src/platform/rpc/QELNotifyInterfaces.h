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
#include <functional>

#include "QELNotifyHandler.h"
#include "RpcInterface.h"

namespace QELNotifyInterfaces {

using Target = std::function<QELNotifyHandler*()>;

const RpcSyntaxId& ModelNotificationsId();  // 8c5203c0-729e-11cf-816d-000083a7cc10 v1.1, 10 procedures
const RpcSyntaxId& ProbesId();              // 96995ca0-729e-11cf-816d-000083a7cc10 v1.1, 3 procedures
const RpcSyntaxId& InvalidationsId();       // 8c5203c1-729e-11cf-816d-000083a7cc10 v1.1, 2 procedures

RpcInterface ModelNotifications(Target target);
RpcInterface Probes(Target target);
RpcInterface Invalidations(Target target);

}  // namespace QELNotifyInterfaces
