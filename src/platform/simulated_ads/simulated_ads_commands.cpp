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

std::string adCommand(Engine& engine, const std::vector<std::string>& args) {
    SimulatedAdsSdk* sdk = simulated(engine);
    if (!sdk) return "no simulated ads SDK is installed";
    if (args.size() == 1 && args[0] == "close") {
        if (sdk->screen().fullScreen == FullScreenAd::None) return "no full-screen advert is up";
        sdk->closeFullScreen();
        engine.frame();
        return "";
    }
    if (args.size() == 2 && args[0] == "mode") {
        auto behaviour = parseAdsBehaviour(args[1]);
        if (!behaviour) return "unknown ads mode " + args[1];
        sdk->setBehaviour(*behaviour);
        return "";
    }
    return "usage: ad close | ad mode MODE";
}

std::string expectAd(Engine& engine, const std::vector<std::string>& args) {
    SimulatedAdsSdk* sdk = simulated(engine);
    if (!sdk) return "no simulated ads SDK is installed";
    if (args.size() != 2 || (args[1] != "shown" && args[1] != "hidden")) return "usage: expect ad KIND shown|hidden";
    AdScreen s = sdk->screen();
    bool shown;
    if (args[0] == "banner") shown = s.banner;
    else if (args[0] == "medium-rectangle") shown = s.mediumRectangle;
    else if (args[0] == fullScreenAdName(s.fullScreen)) shown = true;
    else if (args[0] == "interstitial" || args[0] == "rewarded" || args[0] == "rewarded-interstitial" ||
             args[0] == "app-open") shown = false;
    else return "unknown advert kind " + args[0];
    if (shown == (args[1] == "shown")) return "";
    return args[0] + (shown ? " is shown" : " is not shown");
}

[[maybe_unused]] const bool registered =
    registerScriptCommand("ad", adCommand) && registerScriptCommand("expect ad", expectAd);

}  // namespace

}  // namespace thimble
