/*
 * Passes the scene's start and the ShowOpenAppAd method on to the AppOpenAdManager singleton,
 * keeping no advert itself.
 */
#include "ads/open_app_demo_script.h"

#include "ads/app_open_ad_manager.h"

namespace thimble {

THIMBLE_COMPONENT(OpenAppDemoScript);

void OpenAppDemoScript::start() { AppOpenAdManager::Instance().LoadAd(); }

void OpenAppDemoScript::ShowOpenAppAd() { AppOpenAdManager::Instance().ShowAdIfAvailable(); }

}  // namespace thimble
