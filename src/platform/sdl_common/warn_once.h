#pragma once
// Problems with files (a missing sprite, an unreadable sound) are reported once on
// stderr, however often the game asks for the file.
#include <string>

namespace thimble {

void warnOnce(const std::string& message);

}  // namespace thimble
