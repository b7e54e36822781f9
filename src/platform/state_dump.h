#pragma once
// The facts a test reads about a running game, as JSON: the scene, every object, the settings
// and the log. The script runner's `dump` and the browser build's state query both give it.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/draw_list.h"

namespace thimble {

class Engine;

nlohmann::json stateJson(Engine& engine);
std::string hex(Rgba c);  // "#RRGGBBAA", as the state writes tints

}  // namespace thimble
