#include "platform/posix/network_interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace thimble {

namespace {

// An interface that is up, carries traffic and is not the loopback, with an IP address.
bool reachesANetwork(const ifaddrs& interface) {
    if (interface.ifa_addr == nullptr) return false;
    const int family = interface.ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) return false;
    const unsigned flags = interface.ifa_flags;
    return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
}

}  // namespace

int probeNetworkReachability() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return 0;
    int reachability = 0;
    for (const ifaddrs* interface = interfaces; interface != nullptr; interface = interface->ifa_next) {
        if (reachesANetwork(*interface)) {
            reachability = 2;
            break;
        }
    }
    ::freeifaddrs(interfaces);
    return reachability;
}

}  // namespace thimble
