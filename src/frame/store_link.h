#pragma once
// The game's page in the store, where the rate controls send the player.
#include <string>

namespace thimble {

inline std::string storeLink(const std::string& packageName) { return "market://details?id=" + packageName; }

}  // namespace thimble
