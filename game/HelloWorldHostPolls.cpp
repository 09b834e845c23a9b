// The game scene's polls of the host: the banner's height and the close request.
#include "common/HostCalls.h"
#include "engine/runtime/Director.h"
#include "game/HelloWorld.h"

namespace {

/// Seconds between two polls of the host's banner and of its close request.
constexpr float kBannerPollInterval = 0.75f;
constexpr float kClosePollInterval = 0.5f;

}  // namespace

void HelloWorld::startHostPolls() {
  schedule([this](float dt) { updateBannerHeight(dt); }, kBannerPollInterval, "updateBannerHeight");
  schedule([this](float dt) { updateCloseStatus(dt); }, kClosePollInterval, "updateCloseStatus");
}

void HelloWorld::updateBannerHeight(float /*dt*/) {
  const float height = engine::Director::getInstance().getVisibleSize().height;
  const int launch = HostCalls::bannerLaunchHeight(height);
  if (launch != 0) {
    launchHeight = launch;
    unschedule("updateBannerHeight");
  }
}

void HelloWorld::updateCloseStatus(float /*dt*/) {
  if (HostCalls::getCloseReq()) {
    engine::Director::getInstance().end();
  }
}
