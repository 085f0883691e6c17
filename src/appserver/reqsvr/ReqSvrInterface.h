#pragma once
// The request-server interface on the RPC run time: one server stub per
// operation of ReqSvrClient, each reading its parameters, calling the
// service and writing the out parameters and the result.
#include "ReqSvrService.h"
#include "RpcInterface.h"

namespace ReqSvrInterface {
// The interface for ServerBase::AddInterface; the service must outlive it.
RpcInterface make(ReqSvrService& service);
}
