/*
 * Decides reachability from the host name first and the machine's interface list second, without
 * sending anything over the network. A loopback host settles the answer before the list is read;
 * for other hosts, and for an empty one, the name plays no further part.
 */
#include "engine/platform/system/network_probe.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace lg {

bool NetworkProbe::IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    return host.rfind("127.", 0) == 0;
}

bool NetworkProbe::HasExternalInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // An interface can be listed without an address, so ifa_addr is tested before its family
        // is read.
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        const int family = i->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

NetworkReachability NetworkProbe::Check(const std::string& host) {
    if (!host.empty() && IsLoopbackHost(host)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    return HasExternalInterface() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                  : NetworkReachability::NotReachable;
}

}  // namespace lg
