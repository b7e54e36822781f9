// Script commands for the simulated ads SDK:
//   ad close                        the player closes the full-screen advert on screen
//   ad mode MODE                    changes how the SDK behaves (the --ads modes)
//   expect ad KIND shown|hidden     KIND: banner, medium-rectangle, interstitial, rewarded,
//                                   rewarded-interstitial, app-open
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/script_commands.h"
#include "platform/simulated_ads/simulated_ads_sdk.h"

namespace thimble {

namespace {

SimulatedAdsSdk* simulated(Engine& engine) { return dynamic_cast<SimulatedAdsSdk*>(engine.adsSdk()); }

std::string adCommand(ScriptSession& session, ScriptArgs& args) {
    Engine& engine = session.engine;
    SimulatedAdsSdk* sdk = simulated(engine);
    if (!sdk) return "no simulated ads SDK is installed";
    if (args.size() == 1 && args.word(0) == "close") {
        if (sdk->screen().fullScreen == FullScreenAd::None) return "no full-screen advert is up";
        sdk->closeFullScreen();
        engine.frame();
        return "";
    }
    if (args.size() == 2 && args.word(0) == "mode") {
        auto behaviour = parseAdsBehaviour(args.word(1));
        if (!behaviour) args.fail("expected an ads mode, got \"" + args.word(1) + "\"");
        else sdk->setBehaviour(*behaviour);
        return "";
    }
    args.fail("expected close or mode MODE");
    return "";
}

std::string expectAd(ScriptSession& session, ScriptArgs& args) {
    bool wantShown = args.choice(1, "shown", "hidden");
    SimulatedAdsSdk* sdk = simulated(session.engine);
    if (!sdk) return "no simulated ads SDK is installed";
    const std::string& kind = args.word(0);
    AdScreen s = sdk->screen();
    bool shown;
    if (kind == "banner") shown = s.banner;
    else if (kind == "medium-rectangle") shown = s.mediumRectangle;
    else if (kind == fullScreenAdName(s.fullScreen)) shown = true;
    else if (kind == "interstitial" || kind == "rewarded" || kind == "rewarded-interstitial" || kind == "app-open")
        shown = false;
    else {
        args.fail("expected an advert kind, got \"" + kind + "\"");
        return "";
    }
    if (shown == wantShown) return "";
    return kind + (shown ? " is shown" : " is not shown");
}

[[maybe_unused]] const bool registered =
    registerScriptCommand({"ad", "close | mode MODE", "the player closes the full-screen advert (then one frame); "
                           "changes the SDK's behaviour, as --ads", 1, 2, adCommand}) &&
    registerScriptCommand({"expect ad", "KIND shown|hidden", "what the simulated SDK has on screen", 2, 2, expectAd});

}  // namespace

}  // namespace thimble
