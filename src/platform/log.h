#pragma once
// The game's log: short fixed lines at info or error level, kept for scripts and tests.
#include <string>
#include <string_view>
#include <vector>

namespace thimble {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void info(std::string_view text);   // one info line
    void error(std::string_view text);  // one error line
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;  // any line equal to text
    void setEcho(bool echo) { echo_ = echo; }    // also print lines to stderr
private:
    std::vector<LogLine> lines_;
    bool echo_ = false;
};

}  // namespace thimble
