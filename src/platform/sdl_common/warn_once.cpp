/*
 * Prints a message to stderr the first time its exact text comes in.
 */
#include "platform/sdl_common/warn_once.h"

#include <cstdio>
#include <set>

namespace thimble {

void warnOnce(const std::string& message) {
    static std::set<std::string> seen;
    if (seen.insert(message).second) std::fprintf(stderr, "thimble: %s\n", message.c_str());
}

}  // namespace thimble
