// The game scene's polls of the host: the banner's height and the close request.
#include "common/HostCalls.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "game/HelloWorld.h"

namespace {

/// Seconds between two polls of the host's banner and of its close request.
constexpr float kBannerPollInterval = 0.75f;
constexpr float kClosePollInterval = 0.5f;

}  // namespace

void HelloWorld::startHostPolls() {
  // Both polls count from the scene's creation, also while the fade that
  // brings the scene in still keeps it off the stage (a node's own schedules
  // would wait for its entry); and the close request is asked once at once,
  // so that across the fade it is seen within a poll interval of the last
  // time the title scene asked.
  engine::Scheduler& scheduler = engine::Director::getInstance().getScheduler();
  const engine::Node* target = this;  // the key of the node's own schedules
  scheduler.schedule(
      target, "updateBannerHeight", [this](float dt) { updateBannerHeight(dt); }, kBannerPollInterval,
      engine::Scheduler::kRepeatForever, 0.0f, false);
  scheduler.schedule(
      target, "updateCloseStatus", [this](float dt) { updateCloseStatus(dt); }, kClosePollInterval,
      engine::Scheduler::kRepeatForever, 0.0f, false);
  updateCloseStatus(0.0f);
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
