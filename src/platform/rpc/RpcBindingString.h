#pragma once
// Binding strings as DCE writes them:
//   [object-uuid@]protseq:[network-address][endpoint[,option=value...]]
// for example "ncacn_ip_tcp:127.0.0.1[4321]" and "ncalrpc:[veltrix-1234-1]".
#include <optional>
#include <string>
#include <string_view>

#include "QELString.h"

struct RpcBindingString {
    QELString objectUuid;
    QELString protseq;
    QELString networkAddress;
    QELString endpoint;
    QELString options;  // text after the first comma inside the brackets

    // nullopt when the text is not a binding string of a known protocol
    // sequence ("ncacn_ip_tcp", "ncalrpc").
    static std::optional<RpcBindingString> parse(std::string_view text);
    QELString compose() const;

    static constexpr const char* kTcp = "ncacn_ip_tcp";
    static constexpr const char* kLocal = "ncalrpc";
};
