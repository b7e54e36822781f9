#pragma once
// The real thimble binary run by a test, its stdout and stderr kept in files.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace thimble::test {

class ThimbleProcess {
public:
    explicit ThimbleProcess(const std::vector<std::string>& args);  // starts it in the source folder
    ~ThimbleProcess();  // ends it if it still runs
    ThimbleProcess(const ThimbleProcess&) = delete;
    ThimbleProcess& operator=(const ThimbleProcess&) = delete;

    bool waitForError(const std::string& text);  // until stderr holds text; false if it ended first
    void signal(int number);
    int wait();  // the exit status, or 128 + the signal that ended it
    std::string out() const;
    std::string err() const;

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int status_ = -1;
};

struct ThimbleRun {
    int status;
    std::string out, err;
};

ThimbleRun runThimble(const std::vector<std::string>& args);

}  // namespace thimble::test
