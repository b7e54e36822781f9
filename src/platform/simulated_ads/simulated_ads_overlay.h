#pragma once
// Draws what the simulated ads SDK has on screen as UI objects on a top canvas,
// "AdsOverlay", that survives scene changes. Frame thread only.
#include <functional>

#include "platform/simulated_ads/simulated_ads_sdk.h"

namespace thimble {

class Engine;

// Brings the overlay in line with `screen`; `close` runs when the close control is tapped.
void drawAdsOverlay(Engine& engine, const AdScreen& screen, double now, double videoSeconds,
                    const std::function<void()>& close);

}  // namespace thimble
