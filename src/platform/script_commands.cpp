#include "platform/script_commands.h"

#include <map>

namespace thimble {

namespace {
std::map<std::string, ScriptCommand>& table() {
    static std::map<std::string, ScriptCommand> t;
    return t;
}
}  // namespace

bool registerScriptCommand(const char* name, ScriptCommand command) {
    table()[name] = std::move(command);
    return true;
}

const ScriptCommand* findScriptCommand(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

}  // namespace thimble
