/*
 * Keeps recent lines in a bounded queue and optionally echoes them to stderr. Both levels go
 * through one function, so trimming and echoing follow the same rules.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace thimble {

void Log::add(LogLevel level, std::string_view text) {
    if (lines_.size() == kKeptLines) lines_.pop_front();
    lines_.push_back({level, std::string(text)});
    bool echo = echo_ == LogEcho::All || (echo_ == LogEcho::Errors && level == LogLevel::Error);
    if (echo)
        std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::Error ? "error" : "info", int(text.size()), text.data());
}

void Log::info(std::string_view text) { add(LogLevel::Info, text); }

void Log::error(std::string_view text) { add(LogLevel::Error, text); }

bool Log::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

}  // namespace thimble
