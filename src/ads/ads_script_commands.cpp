// Script commands that ask the ads manager for an advert, as a scene's buttons would:
//   ads show banner|custom-banner|interstitial|rewarded|rewarded-interstitial|app-open|native
//   ads hide banner|custom-banner|native
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/mob_ads_network.h"
#include "platform/script_commands.h"

namespace thimble {

namespace {

using Call = void (*)(MobAdsNetwork&);

// Maps the second word of "ads show" to a manager call. The lambdas capture nothing, which is what
// lets them convert to the plain function pointer Call. A new kind needs only a new entry here,
// since the command checks its argument against this table.
const std::map<std::string, Call> kShow = {
    {"banner", [](MobAdsNetwork& m) { m.ShowBanner(); }},
    {"custom-banner", [](MobAdsNetwork& m) { m.ShowCustomBanner(); }},
    {"interstitial", [](MobAdsNetwork& m) { m.ShowInterstitial(); }},
    {"rewarded", [](MobAdsNetwork& m) { m.ShowRewardedAd(); }},
    {"rewarded-interstitial", [](MobAdsNetwork& m) { m.ShowRewardedInterstitialAd(); }},
    {"app-open", [](MobAdsNetwork& m) { m.ShowAppOpenAd(); }},
    {"native", [](MobAdsNetwork& m) { m.ShowNativeAd(); }},
};

// Holds only the kinds the manager can take off the screen again, so "ads hide interstitial" finds
// no entry and fails.
const std::map<std::string, Call> kHide = {
    {"banner", [](MobAdsNetwork& m) { m.HideBanner(); }},
    {"custom-banner", [](MobAdsNetwork& m) { m.HideCustomBanner(); }},
    {"native", [](MobAdsNetwork& m) { m.HideNativeAd(); }},
};

std::string adsCommand(ScriptSession&, ScriptArgs& args) {
    bool show = args.choice(0, "show", "hide");
    // Has to come before the table is picked, because show carries no meaning when the first word
    // was neither choice.
    if (args.failed()) return "";
    const auto& table = show ? kShow : kHide;
    auto it = table.find(args.word(1));
    if (it == table.end()) {
        args.fail("expected an advert kind that can be " + std::string(show ? "shown" : "hidden") + ", got \"" +
                  args.word(1) + "\"");
        return "";
    }
    // Checked after the kind, so a misspelled kind is reported even when no manager exists. A
    // missing manager gives a text result and does not fail the command.
    if (!MobAdsNetwork::instance) return "there is no ads manager";
    it->second(*MobAdsNetwork::instance);
    return "";
}

// The initialiser of this constant performs the registration during static initialisation; its
// value is never read.
[[maybe_unused]] const bool registered = registerScriptCommand(
    {"ads", "show|hide KIND", "asks the ads manager for an advert, as a scene's button would", 2, 2, adsCommand});

}  // namespace

}  // namespace thimble
