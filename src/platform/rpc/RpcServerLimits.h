#pragma once
// Limits a server keeps against abuse. The defaults suit the console and the
// stand-in servers; tests lower them.
#include <cstddef>
#include <cstdint>

struct RpcServerLimits {
    uint16_t maxFragment = 16384;          // largest fragment sent or accepted
    size_t maxCallBytes = 16u << 20;       // stub data of one request, all fragments
    int idleTimeoutMs = 300000;            // a connection silent this long is closed
    int bindTimeoutMs = 5000;              // a connection not bound this long after its accept is closed (0: never)
    // Connections open at once, counted per protocol sequence, so that TCP
    // peers never take the slots of local ones; further connections are
    // closed at once.
    size_t maxConnections = 256;
    size_t maxConnectionsPerPeer = 64;     // TCP connections from one address
};
