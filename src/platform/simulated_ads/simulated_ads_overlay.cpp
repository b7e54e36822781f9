/*
 * Keeps the adverts on screen as one tree of UI objects that is built once and afterwards only
 * switched. Each draw call looks the root up by name, builds the tree if it is not there, then
 * turns the two banners and the full-screen pages on or off to match the AdScreen it is given. The
 * names given while building are the ones looked up later, so both places must change together.
 * The `close` callback is taken only when the tree is built; one passed while the tree exists is
 * not used.
 */
#include "platform/simulated_ads/simulated_ads_overlay.h"

#include <cmath>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/screen_anchor.h"
#include "platform/ui.h"

namespace thimble {

namespace {

constexpr const char* kOverlay = "AdsOverlay";
constexpr int kOverlayOrder = 1000;  // above every canvas of the game

struct FullScreenLook {
    FullScreenAd kind;
    const char* name;
    const char* art;
    const char* title;
    const char* body;
};

// FullScreenAd::None has no row, so when nothing is full-screen no page matches and all of them
// are switched off. A new kind needs a row here to get a page.
const FullScreenLook kLooks[] = {
    {FullScreenAd::Interstitial, "Interstitial", "ad_interstitial.svg", "Test Ad", "This is an interstitial advert."},
    {FullScreenAd::Rewarded, "Rewarded", "ad_rewarded.svg", "Test Ad", "Rewarded video"},
    {FullScreenAd::RewardedInterstitial, "RewardedInterstitial", "ad_rewarded.svg", "Test Ad",
     "Rewarded interstitial"},
    {FullScreenAd::AppOpen, "AppOpen", "ad_app_open.svg", "Test Ad", "Welcome back!"},
};

SceneObject& image(Engine& engine, const char* name, SceneObject& parent, Vec2 at, const char* sprite, Vec2 size) {
    SceneObject& o = engine.createObject(name, &parent);
    o.setLocalPosition({at.x, at.y, 0});
    auto& img = o.add<UiImage>();
    img.sprite = sprite;
    img.size = size;
    return o;
}

void anchor(SceneObject& o, const char* side) { o.add<ScreenAnchor>().anchor = side; }

SceneObject& label(Engine& engine, const char* name, SceneObject& parent, Vec2 at, const std::string& text, float size) {
    SceneObject& o = engine.createObject(name, &parent);
    o.setLocalPosition({at.x, at.y, 0});
    auto& t = o.add<UiText>();
    t.text = text;
    t.fontSize = size;
    return o;
}

SceneObject& buildOverlay(Engine& engine, const std::function<void()>& close) {
    SceneObject& root = engine.createObject(kOverlay);
    auto& canvas = root.add<UiCanvas>();
    canvas.sortingLayer = "Mold";
    canvas.order = kOverlayOrder;
    engine.dontDestroyOnLoad(root);

    // Placed for the play area; the anchors carry each to its edge of a wider or taller screen.
    const float top = Camera::kPlayHeight / 2, left = -Camera::kPlayWidth / 2, bottom = -top;
    // The offset of 0.3125 is half the banner's height of 0.625, and 1.5 and 1.25 below are half
    // the rectangle's 3.0 by 2.5. A changed size needs its offset changed too.
    SceneObject& banner = image(engine, "Banner", root, {0, top - 0.3125f}, "ad_banner.svg", {4.0f, 0.625f});
    anchor(banner, "top");
    label(engine, "Label", banner, {0.35f, 0}, "Test Ad: a 320 x 50 banner", 0.24f);
    SceneObject& rect = image(engine, "MediumRectangle", root, {left + 1.5f, bottom + 1.25f},
                              "ad_medium_rectangle.svg", {3.0f, 2.5f});
    anchor(rect, "bottom-left");
    label(engine, "Label", rect, {0, -0.85f}, "Test Ad: 300 x 250", 0.26f);
    label(engine, "Badge", rect, {-1.09f, 0.98f}, "Ad", 0.2f);

    for (const FullScreenLook& look : kLooks) {
        SceneObject& page = image(engine, look.name, root, {0, 0}, look.art, {Camera::kPlayWidth, Camera::kPlayHeight});
        anchor(page, "fill");
        page.add<UiButton>();  // the advert itself takes every touch, so the game below gets none
        anchor(label(engine, "Badge", page, {left + 1.0f, top - 0.57f}, "Ad", 0.36f), "top-left");
        label(engine, "Title", page, {0, 2.45f}, look.title, 0.75f);
        label(engine, "Body", page, {0, 1.65f}, look.body, 0.4f);
        // Starts empty: drawAdsOverlay writes the text on each call while the page is up.
        label(engine, "Countdown", page, {0, -2.75f}, "", 0.4f);
        // `left` is negative, so -left is the right edge of the play area.
        SceneObject& closeControl = image(engine, "Close", page, {-left - 0.7f, top - 0.7f}, "ad_close.svg", {1.0f, 1.0f});
        anchor(closeControl, "top-right");
        // The handler holds its own copy of `close`, because the tree outlives this call. Whatever
        // `close` refers to must live as long as the overlay can be tapped.
        closeControl.add<UiButton>().onClick.push_back({ObjRef(closeControl), [close](const MethodArg&) { close(); }, {}});
    }
    return root;
}

// Rounds the remaining seconds up, so with a 5 second video shown at 10, a clock of 12.3 leaves
// 2.7 and reads "Reward in 3". Past the end it stays at 0 until rewardEarned is set. `now` and
// shownAt must come from the same clock.
std::string countdownText(FullScreenAd kind, const AdScreen& screen, double now, double videoSeconds) {
    if (kind != FullScreenAd::Rewarded && kind != FullScreenAd::RewardedInterstitial) return "";
    if (screen.rewardEarned) return "Reward earned!";
    int left = int(std::ceil(videoSeconds - (now - screen.shownAt)));
    return "Reward in " + std::to_string(left < 0 ? 0 : left);
}

}  // namespace

void drawAdsOverlay(Engine& engine, const AdScreen& screen, double now, double videoSeconds,
                    const std::function<void()>& close) {
    SceneObject* root = engine.find(kOverlay);
    if (!root) root = &buildOverlay(engine, close);
    root->findChild("Banner")->SetActive(screen.banner);
    root->findChild("MediumRectangle")->SetActive(screen.mediumRectangle);
    for (const FullScreenLook& look : kLooks) {
        SceneObject* page = root->findChild(look.name);
        // The screen holds a single kind, so at most one page is up at a time.
        bool up = screen.fullScreen == look.kind;
        page->SetActive(up);
        // A hidden page keeps its old text, which is replaced in the same call that brings the
        // page up again.
        if (up) page->findChild("Countdown")->get<UiText>()->text = countdownText(look.kind, screen, now, videoSeconds);
    }
}

}  // namespace thimble
