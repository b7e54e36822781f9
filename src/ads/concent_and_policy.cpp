/*
 * Asks for advertising consent when no answer is stored and initialises the ads manager once there
 * is one. Accept and Decline share answer(), which stores 1 or 0 and closes the panel.
 */
#include "ads/concent_and_policy.h"

#include "ads/mob_ads_network.h"
#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(ConcentAndPolicy);

namespace {
void startAdvertising() {
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->InitializeAds();
}
}  // namespace

void ConcentAndPolicy::start() {
    // Only the key's presence counts, so a stored 0 from Decline also keeps the question from
    // returning.
    bool answered = engine().settings().HasKey("ConsentSet");
    if (answered) startAdvertising();
    if (consentPanel) consentPanel->SetActive(!answered);
}

void ConcentAndPolicy::Accept() { answer(1); }

void ConcentAndPolicy::Decline() { answer(0); }

void ConcentAndPolicy::answer(int consent) {
    engine().settings().SetInt("ConsentSet", consent);
    if (consentPanel) consentPanel->hide();
    startAdvertising();
}

void ConcentAndPolicy::ShowPrivacy() {
    if (privacyPanel) privacyPanel->show();
}

void ConcentAndPolicy::PrivacyOkay() {
    if (privacyPanel) privacyPanel->hide();
}

}  // namespace thimble
