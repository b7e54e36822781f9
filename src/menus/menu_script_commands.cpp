// Script checks of what the dress catalogue decided:
//   expect road N                 GameController::mapScene_Id (1 saree, 0 maxi)
//   expect dress BODY SKIRT       the game manager's two dress colours, as RRGGBB (no '#')
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "platform/script_commands.h"

namespace thimble {

namespace {

std::string rgb(Rgba c) {
    auto byte = [](float v) { return int(std::lround(v * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

std::string upper(std::string s) {
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

std::string expectRoad(Engine&, const std::vector<std::string>& args) {
    if (args.size() != 1) return "usage: expect road N";
    return std::to_string(GameController::mapScene_Id) == args[0]
               ? ""
               : "the road is " + std::to_string(GameController::mapScene_Id);
}

std::string expectDress(Engine&, const std::vector<std::string>& args) {
    if (args.size() != 2) return "usage: expect dress BODY SKIRT";
    GameManager* gm = GameManager::Instance();
    if (!gm) return "there is no game manager";
    std::string body = rgb(gm->body_color), skirt = rgb(gm->skirt_color);
    return body == upper(args[0]) && skirt == upper(args[1]) ? "" : "the dress is " + body + " " + skirt;
}

[[maybe_unused]] const bool registered =
    registerScriptCommand("expect road", expectRoad) && registerScriptCommand("expect dress", expectDress);

}  // namespace

}  // namespace thimble
