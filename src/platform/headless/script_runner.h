#pragma once
// Scripted play: a plain-text script run at 60 Hz through the real input path.
// The format is described in CONVENTIONS.md.
#include <filesystem>
#include <string>

namespace thimble {

class Engine;
class HeadlessPlatform;

struct ScriptResult {
    bool ok = true;
    std::string failure;  // "FILE:LINE: the line: why"
};

// Runs the script line by line; stops at the first line that does not hold, naming it.
// Without `screenshots` its screenshot lines write nothing.
ScriptResult runScript(Engine& engine, HeadlessPlatform& platform, const std::filesystem::path& file,
                       bool screenshots = true);

// Every command with its arguments and help, one per entry, for --script-help.
std::string scriptHelp();

// Writes the scene, every object, the settings, the log and the sounds played to a JSON file.
bool dumpState(Engine& engine, const std::filesystem::path& file, std::string& error);

}  // namespace thimble
