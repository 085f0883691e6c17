#pragma once
// An RPC server of the console's family with nothing of its own.
#include "ServerBase.h"

class ServerVeltrix : public ServerBase {
public:
    ServerVeltrix() = default;
    ServerVeltrix(const char* name, void* context) : ServerBase(name, context) {}
    ~ServerVeltrix() override = default;
};
