#pragma once
// Where "ncalrpc" endpoints live: Unix sockets in $XDG_RUNTIME_DIR/veltrix
// (or /tmp/veltrix-<uid> when the variable is not set), a directory of mode
// 0700 owned by the user. A directory with another owner or wider rights is
// refused, never used.
#include "QELString.h"

namespace RpcLocalEndpoint {

// Creates the directory when needed and checks it; "" and `error` set when
// it cannot be used.
QELString directory(QELString* error = nullptr);

// True for endpoint names that are safe as file names: 1 to 64 characters of
// letters, digits, '_', '-' and '.', not starting with '.'.
bool validName(const QELString& endpoint);

// The socket path of an endpoint; "" for an invalid name or directory.
QELString socketPath(const QELString& endpoint, QELString* error = nullptr);

// A fresh endpoint name, unique on the machine for the life of the process.
QELString freshName();

}  // namespace RpcLocalEndpoint
