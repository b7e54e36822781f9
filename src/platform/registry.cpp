/*
 * Keeps one map from component name to factory, which registerComponent fills and createComponent
 * searches.
 */
#include "platform/registry.h"

#include <map>
#include <string>

namespace thimble {

namespace {
std::map<std::string, ComponentFactory, std::less<>>& table() {
    // Made on first use, because registrations run while other files' statics are initialised, in
    // no fixed order.
    static std::map<std::string, ComponentFactory, std::less<>> t;
    return t;
}
}  // namespace

// Registering a name again replaces its factory. The result exists so that a static variable's
// initialiser can make the call.
bool registerComponent(const char* name, ComponentFactory factory) {
    table()[name] = factory;
    return true;
}

std::unique_ptr<Component> createComponent(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second();
}

}  // namespace thimble
