#pragma once
// Network reachability on a desktop: a loopback server is always reachable; otherwise the network
// counts as reachable when some interface other than loopback is up and has an address.
#include <string>

#include "engine/platform/application.h"

namespace lg {

class NetworkProbe {
public:
    /// Reachability of the given server host ("" asks about the network in general).
    static NetworkReachability Check(const std::string& host);
    /// True for "localhost", 127.0.0.0/8 and ::1.
    static bool IsLoopbackHost(const std::string& host);
    /// True when an interface other than loopback is up with an IPv4 or IPv6 address.
    static bool HasExternalInterface();
};

}  // namespace lg
