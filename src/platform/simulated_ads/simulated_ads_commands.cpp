// Script commands for the simulated ads SDK:
//   ad close                        the player closes the full-screen advert on screen
//   ad mode MODE                    changes how the SDK behaves (the --ads modes)
//   expect ad KIND shown|hidden     KIND: banner, medium-rectangle, interstitial, rewarded,
//                                   rewarded-interstitial, app-open
//   expect ad requests child-directed   every load so far was tagged child-directed, under
//                                   the age of consent and non-personalised (and there was one)
//   expect ad loads KIND N          the SDK was asked N times for KIND (or native) so far
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/script_commands.h"
#include "platform/simulated_ads/simulated_ads_sdk.h"

namespace thimble {

namespace {

// dynamic_cast yields null both when no SDK is installed and when the installed one is of another
// type, so callers need a single null test before they touch the result.
SimulatedAdsSdk* simulated(Engine& engine) { return dynamic_cast<SimulatedAdsSdk*>(engine.adsSdk()); }

// An empty string means the command worked, and any other text says why it did not. Badly formed
// words go to args.fail instead, and the code after it returns an empty string so that one mistake
// gives one message.
std::string adCommand(ScriptSession& session, ScriptArgs& args) {
    Engine& engine = session.engine;
    SimulatedAdsSdk* sdk = simulated(engine);
    if (!sdk) return "no simulated ads SDK is installed";
    if (args.size() == 1 && args.word(0) == "close") {
        // Checked here because closing with nothing up would quietly do nothing, and the script
        // would carry on as if an advert had been closed.
        if (sdk->screen().fullScreen == FullScreenAd::None) return "no full-screen advert is up";
        sdk->closeFullScreen();
        // closeFullScreen only queues the close on the worker. Running one frame lets the SDK's
        // frame hook advance the worker and redraw the overlay before the next script command.
        engine.frame();
        return "";
    }
    if (args.size() == 2 && args.word(0) == "mode") {
        // setBehaviour also restarts the load count, so after "ad mode fail-first:2" the next two
        // loads fail, however many came before.
        auto behaviour = parseAdsBehaviour(args.word(1));
        if (!behaviour) args.fail("expected an ads mode, got \"" + args.word(1) + "\"");
        else sdk->setBehaviour(*behaviour);
        return "";
    }
    args.fail("expected close or mode MODE");
    return "";
}

// Stops at the first request that lacks one of the three tags and names its kind and time; a
// request with two of the three still fails.
std::string expectChildDirected(const SimulatedAdsSdk& sdk, ScriptArgs& args) {
    if (args.size() != 2 || args.word(1) != "child-directed") {
        args.fail("expected requests child-directed");
        return "";
    }
    auto requests = sdk.requests();
    // Without this test an empty list would pass the loop below and prove nothing.
    if (requests.empty()) return "no advert was requested";
    for (const AdLoadRecord& r : requests) {
        const AdRequest& q = r.request;
        if (!q.tagForChildDirectedTreatment || !q.tagForUnderAgeOfConsent || !q.nonPersonalizedAds)
            return "the " + r.kind + " request at " + std::to_string(r.at) + " s is not tagged for a child";
    }
    return "";
}

// Times are appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on `" " + to_string(x)`.
std::string expectLoads(const SimulatedAdsSdk& sdk, ScriptArgs& args) {
    if (args.size() != 3) {
        args.fail("expected loads KIND N");
        return "";
    }
    // KIND is matched as plain text against the name decideLoad recorded, such as native or
    // medium-rectangle.
    const std::string& kind = args.word(1);
    long long wanted = args.integer(2, 0, 1000000);
    std::string times;
    long long n = 0;
    for (const AdLoadRecord& r : sdk.requests()) {
        if (r.kind != kind) continue;
        ++n;
        times += ' ';
        times += std::to_string(r.at);
    }
    if (n == wanted) return "";
    return std::to_string(n) + " " + kind + " loads, at" + (times.empty() ? " none" : times);
}

// Checks both the number of presentations and their spacing. With GAP 60 and adverts at 10, 65 and
// 130, the second came only 55 s after the first, so the check fails even when N is 3. A gap of
// exactly 60 passes, and with fewer than two adverts there is no gap to test.
std::string expectFullScreen(const SimulatedAdsSdk& sdk, ScriptArgs& args) {
    if (args.size() != 3) {
        args.fail("expected full-screen N GAP");
        return "";
    }
    long long wanted = args.integer(1, 0, 1000000);
    double gap = args.number(2, 0, 1e6);
    std::vector<double> shown = sdk.fullScreenShown();
    std::string times;
    bool spaced = true;
    for (size_t i = 0; i < shown.size(); ++i) {
        times += ' ';
        times += std::to_string(shown[i]);
        if (i > 0 && shown[i] - shown[i - 1] < gap) spaced = false;
    }
    // A wrong count and a wrong spacing share one message; the listed times show which it was.
    if ((long long)shown.size() == wanted && spaced) return "";
    return std::to_string(shown.size()) + " full-screen adverts, at" + (times.empty() ? " none" : times);
}

// The words requests, loads and full-screen are dispatched first because each checks its own
// argument count; what remains must be an advert kind followed by shown or hidden.
std::string expectAd(ScriptSession& session, ScriptArgs& args) {
    SimulatedAdsSdk* sdk = simulated(session.engine);
    if (!sdk) return "no simulated ads SDK is installed";
    const std::string& kind = args.word(0);
    if (kind == "requests") return expectChildDirected(*sdk, args);
    if (kind == "loads") return expectLoads(*sdk, args);
    if (kind == "full-screen") return expectFullScreen(*sdk, args);
    if (args.size() != 2) {
        args.fail("expected KIND shown|hidden");
        return "";
    }
    bool wantShown = args.choice(1, "shown", "hidden");
    // One snapshot serves the whole comparison, so the banner flags and the full-screen kind
    // belong to the same moment.
    AdScreen s = sdk->screen();
    bool shown;
    // The name of the advert now up counts as shown, and the other known full-screen kinds as
    // hidden. With a rewarded advert up, "rewarded" gives true and "app-open" gives false, while
    // an unknown word is an error rather than hidden.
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

// Initialising this constant is what registers the commands, during static initialisation, so no
// other code has to call anything here. Nothing reads the value, hence maybe_unused. The && means
// the second command is registered only if the first call returned true.
[[maybe_unused]] const bool registered =
    registerScriptCommand({"ad", "close | mode MODE", "the player closes the full-screen advert (then one frame); "
                           "changes the SDK's behaviour, as --ads", 1, 2, adCommand}) &&
    registerScriptCommand({"expect ad",
                           "KIND shown|hidden | requests child-directed | loads KIND N | full-screen N GAP",
                           "what the simulated SDK has on screen; every request so far carried the three child "
                           "tags; it was asked N times for KIND; N full-screen adverts came up, each GAP s or more "
                           "after the one before",
                           2, 3, expectAd});

}  // namespace

}  // namespace thimble
