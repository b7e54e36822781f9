#pragma once
// The game's log: short fixed lines at info or error level. The most recent lines are
// kept for scripts and tests; a long run forgets its oldest ones.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace thimble {

enum class LogLevel { Info, Error };

// Which lines also go to stderr as they are written.
enum class LogEcho { None, Errors, All };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static constexpr std::size_t kKeptLines = 10000;

    void info(std::string_view text);   // one info line
    void error(std::string_view text);  // one error line
    const std::deque<LogLine>& lines() const { return lines_; }  // oldest first, at most kKeptLines
    bool contains(std::string_view text) const;  // any kept line equal to text
    void setEcho(LogEcho echo) { echo_ = echo; }
private:
    void add(LogLevel level, std::string_view text);
    std::deque<LogLine> lines_;
    LogEcho echo_ = LogEcho::None;
};

}  // namespace thimble
