// Script checks of what the dress catalogue decided:
//   expect road N                 GameController::mapScene_Id (1 saree, 0 maxi)
//   expect dress BODY SKIRT       the game manager's two dress colours, as RRGGBB (no '#')
//   gate right|wrong              types an answer on the open grown-up check's pad, then OK
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "menus/parental_gate.h"
#include "platform/engine.h"
#include "platform/script_commands.h"

namespace thimble {

namespace {

// Scales each channel from 0..1 to 0..255 and rounds to the nearest whole number, so 0.5 becomes
// 127.5, then 128, printed as 80. The buffer fits six digits and the terminator, which relies on
// the channels staying within 0 and 1.
std::string rgb(Rgba c) {
    auto byte = [](float v) { return int(std::lround(v * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// The cast is needed because isxdigit is undefined for a negative char, which a non-ASCII byte can
// be.
bool isRgb(const std::string& s) {
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string upper(std::string s) {
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// An empty string means the check held. A failed argument returns empty too, since args already
// carries that failure.
std::string expectRoad(ScriptSession&, ScriptArgs& args) {
    long long want = args.integer(0, 0, 1);
    return args.failed() || GameController::mapScene_Id == want
               ? ""
               : "the road is " + std::to_string(GameController::mapScene_Id);
}

std::string expectDress(ScriptSession&, ScriptArgs& args) {
    // Both words are checked before returning, and a bad one is recorded in args rather than in
    // the result.
    for (size_t i = 0; i < 2; ++i)
        if (!isRgb(args.word(i))) args.fail("expected a colour as RRGGBB, got \"" + args.word(i) + "\"");
    GameManager* gm = GameManager::Instance();
    if (args.failed()) return "";
    if (!gm) return "there is no game manager";
    std::string body = rgb(gm->body_color), skirt = rgb(gm->skirt_color);
    // rgb prints capitals, so a script may write ff8040 or FF8040 alike.
    return body == upper(args.word(0)) && skirt == upper(args.word(1)) ? "" : "the dress is " + body + " " + skirt;
}

std::string answerGate(ScriptSession& session, ScriptArgs& args) {
    bool right = args.choice(0, "right", "wrong");
    if (args.failed()) return "";
    ParentalGate* gate = session.engine.findObjectOfType<ParentalGate>();
    if (!gate || !gate->isOpen()) return "no grown-up check is open";
    while (!gate->typed().empty()) gate->Delete();
    // The wrong answer is the product plus one: for 6 times 7 the keys are 4 and 2, or 4 and 3.
    for (char digit : std::to_string(gate->rightAnswer() + (right ? 0 : 1))) gate->Digit(digit - '0');
    // When the gate wants several answers, one right answer leaves it open with the next question.
    gate->Ok();
    session.engine.frame();
    return "";
}

// The commands are registered while this constant is initialised. The chain stops at the first
// registration that returns false.
[[maybe_unused]] const bool registered =
    registerScriptCommand({"expect road", "N", "the road the catalogue chose (0 maxi, 1 saree)", 1, 1, expectRoad}) &&
    registerScriptCommand({"expect dress", "BODY SKIRT", "the dress's two colours as RRGGBB", 2, 2, expectDress}) &&
    registerScriptCommand({"gate", "right|wrong",
                           "types the right answer, or a wrong one, on the open grown-up check's pad and OK (then one frame)",
                           1, 1, answerGate});

}  // namespace

}  // namespace thimble
