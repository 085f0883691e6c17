#pragma once
// Client of the local multicaster, the program that relays change
// notifications to the notification servers of the consoles logged in to it.
// Calls answer a tagQEL_RET and set the status (0 when the multicaster did
// what was asked); 2 also stands for a multicaster that cannot be reached.
//
//   MulticasterClient mc("Workstation", nullptr, nullptr, nullptr);   // ncalrpc, default endpoint
//   if (mc.initialize()) { error_status_t st = 0; if (mc.Alive(&st) == 0 && st == 0) ... }
//
// The interface (ours): UUID 5e1a7c21-4b1d-4f0e-9c3a-7d2f10a3b6c1, version
// 1.0, operations numbered as Op. Publish carries one call of a notification
// interface as its stub data, which the multicaster forwards unchanged;
// PublishSeveral carries several in the layout of the consoles' several
// calls at once (QELNotifyInterfaces::writeSeveralCalls, the interface
// numbered as Target).
#include <cstdint>
#include <memory>
#include <span>

#include "QELNotifyInterfaces.h"
#include "QELRPCClient.h"
#include "QELXmitRecords.h"

using error_status_t = uint32_t;

class MulticasterClient : public QELRPCClient {
public:
    enum Op : uint16_t { OpAlive, OpGetBindingString, OpLogin, OpLogout, OpPublish, OpPublishSeveral, OpCount };
    // The notification interface a published call belongs to.
    enum Target : uint16_t { ModelNotifications = 0, Invalidations = 1 };
    static const RpcSyntaxId& Interface();
    // The "ncalrpc" endpoint the multicaster listens on unless told otherwise.
    static constexpr const char* kDefaultEndpoint = "veltrix-multicaster";

    // Client id, host (null: this machine), protocol (null: "ncalrpc") and
    // endpoint (null: the default of the protocol).
    MulticasterClient(const char* clientId, const char* host, const char* protocol, const char* endpoint,
                      uint32_t waitTime = 3000, uint32_t maxRetries = 0);
    ~MulticasterClient() override;
    // A client for a full binding string ("ncacn_ip_tcp:127.0.0.1[7731]",
    // with the object UUID in front when it has one); null when it does not
    // parse.
    static std::unique_ptr<MulticasterClient> fromBinding(const char* clientId, const char* binding,
                                                          uint32_t waitTime = 3000, uint32_t maxRetries = 0);

    tagQEL_RET Alive(error_status_t* status);
    // The multicaster's binding for `protseq` (release with Free). Asked over
    // "ncalrpc" by a process of the multicaster's user, the TCP binding names
    // the multicaster's publishing object: whoever holds that binding may
    // publish over TCP.
    tagQEL_RET GetBindingString(const char* protseq, char** binding, error_status_t* status);
    tagQEL_RET Login(const char* user, const char* password, const char* notifyBinding, error_status_t* status);
    tagQEL_RET Logout(const char* user, const char* notifyBinding, error_status_t* status);
    // Relays one notification call (its procedure number and stub data) to
    // every console logged in; answers as soon as it is queued.
    tagQEL_RET Publish(Target target, uint16_t opnum, const uint8_t* stub, size_t size, error_status_t* status);
    // Relays several calls, in their order, as Publish relays each. A
    // multicaster that does not know this call answers 2 and sets `known`
    // false (its calls go by Publish then).
    tagQEL_RET PublishSeveral(std::span<const QELNotifyInterfaces::CallRef> calls, error_status_t* status,
                              bool* known = nullptr);

    static void Free(void* p);

protected:
    QELString DefaultEndpoint(const QELString& protseq) const override;

private:
    template <class Read>
    tagQEL_RET exchange(Op op, const NdrWriter& in, error_status_t* status, Read&& read);
};
