#pragma once
// The script runner's commands: one table of name, argument shape, help and handler.
// The runner fills it with its own commands; parts of the game add theirs (adverts to
// close, the road the catalogue chose) through registerScriptCommand.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"

namespace thimble {

class Engine;
class HeadlessPlatform;

// What a command works on: the engine, the headless platform it feeds, and where the
// pointer was last put (in world units).
struct ScriptSession {
    Engine& engine;
    HeadlessPlatform& platform;
    Vec2 pointer{};
    bool screenshots = true;            // off: screenshot lines write nothing
    std::filesystem::path script;       // the file whose line runs now
    int depth = 0;                      // how many `play` lines led to it
};

// The words after a command's name. Every reader is strict: a word that is not what the
// command expects records "expected ..., got ..." and the line fails with it.
class ScriptArgs {
public:
    explicit ScriptArgs(std::vector<std::string> words) : words_(std::move(words)) {}
    size_t size() const { return words_.size(); }
    const std::string& word(size_t i) const { return words_.at(i); }
    std::string rest(size_t from) const;  // the words from `from` on, joined by single spaces

    double number(size_t i, double min, double max);          // a finite decimal number in [min, max]
    long long integer(size_t i, long long min, long long max);  // a whole number in [min, max]
    bool choice(size_t i, const char* yes, const char* no);   // exactly `yes` or `no`
    bool isNumber(size_t i) const;                            // the word reads as a finite number

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    void fail(const std::string& expected);                   // records the first fault only

private:
    std::vector<std::string> words_;
    std::string error_;
};

// Returns "" when the line holds, else what was found instead.
using ScriptHandler = std::function<std::string(ScriptSession&, ScriptArgs&)>;

struct ScriptCommand {
    std::string name;    // "wait", or two words: "expect scene"
    std::string shape;   // the arguments as help shows them: "SECONDS"
    std::string help;    // one line
    size_t minArgs = 0;
    size_t maxArgs = 0;  // kAnyCount: no upper bound
    ScriptHandler run;
};

constexpr size_t kAnyCount = size_t(-1);

bool registerScriptCommand(ScriptCommand command);  // true; a name taken twice stops the program
const ScriptCommand* findScriptCommand(const std::string& name);
const std::map<std::string, ScriptCommand>& scriptCommands();  // by name

}  // namespace thimble
