#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace thimble {

void Log::info(std::string_view text) {
    lines_.push_back({LogLevel::Info, std::string(text)});
    if (echo_) std::fprintf(stderr, "[info] %.*s\n", int(text.size()), text.data());
}

void Log::error(std::string_view text) {
    lines_.push_back({LogLevel::Error, std::string(text)});
    if (echo_) std::fprintf(stderr, "[error] %.*s\n", int(text.size()), text.data());
}

bool Log::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

}  // namespace thimble
