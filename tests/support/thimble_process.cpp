/*
 * Runs the binary as a child process whose stdout and stderr go to files in a fresh folder, which
 * a test can read while the child runs or after it ends. status_ stays -1 until the child has been
 * reaped; kill and waitpid are called only before that, since the system may then give the pid to
 * another process.
 */
#include "support/thimble_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/test_engine.h"

extern char** environ;

namespace thimble::test {

namespace {
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

ThimbleProcess::ThimbleProcess(const std::vector<std::string>& args) : folder_(freshTempDir()) {
    std::vector<std::string> words{THIMBLE_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings in `words`, so that vector must not change until the spawn is
    // done.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, THIMBLE_SOURCE_DIR);
    // After a failed spawn pid_ is -1, which turns signal() into a no-op and makes wait() return
    // -1.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ThimbleProcess::~ThimbleProcess() {
    if (pid_ > 0 && status_ < 0) {
        ::kill(pid_, SIGKILL);
        // Reaps the killed child so it does not stay behind as a zombie.
        wait();
    }
}

bool ThimbleProcess::waitForError(const std::string& text) {
    while (pid_ > 0 && err().find(text) == std::string::npos) {
        int raw = 0;
        if (status_ >= 0 || ::waitpid(pid_, &raw, WNOHANG) == pid_) {
            // Exit code 3 is stored as 3, an end by SIGKILL (9) as 128 + 9 = 137.
            if (status_ < 0) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            // The child may have written the text after the loop's check and then ended, so stderr
            // is read once more.
            return err().find(text) != std::string::npos;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pid_ > 0;
}

void ThimbleProcess::signal(int number) {
    if (pid_ > 0 && status_ < 0) ::kill(pid_, number);
}

int ThimbleProcess::wait() {
    if (pid_ <= 0) return -1;
    int raw = 0;
    if (status_ < 0 && ::waitpid(pid_, &raw, 0) == pid_)
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return status_;
}

std::string ThimbleProcess::out() const { return slurp(folder_ / "out"); }
std::string ThimbleProcess::err() const { return slurp(folder_ / "err"); }

ThimbleRun runThimble(const std::vector<std::string>& args) {
    ThimbleProcess p(args);
    int status = p.wait();
    return {status, p.out(), p.err()};
}

}  // namespace thimble::test
