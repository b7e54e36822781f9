#pragma once
// Whether the device can reach a network: 0 none, 1 carrier data, 2 local area network.

namespace thimble {

int probeNetworkReachability();  // 2 when a non-loopback interface is up with an address, else 0

}  // namespace thimble
