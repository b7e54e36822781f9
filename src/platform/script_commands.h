#pragma once
// Extra script commands that parts of the game add for scripted play (for example
// adverts to close). A command returns an empty string on success, else why it failed.
#include <functional>
#include <string>
#include <vector>

namespace thimble {

class Engine;
using ScriptCommand = std::function<std::string(Engine&, const std::vector<std::string>& args)>;

bool registerScriptCommand(const char* name, ScriptCommand command);
const ScriptCommand* findScriptCommand(const std::string& name);

}  // namespace thimble
