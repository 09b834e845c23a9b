// Why the attempt failed: the killer blinks twice and the game-over box says
// why in one short line under "GAME OVER".
#include "common/TextFit.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "game/HelloWorld.h"

namespace {

/// The reason line's point size (x uiScale) and the share of the room between
/// the buttons and the title it may fill.
constexpr int kReasonFontSize = 36;
constexpr float kRoomShare = 0.9f;
/// Seconds the killer is hidden, then shown, in each of its two blinks.
constexpr float kBlinkTime = 0.12f;

}  // namespace

void HelloWorld::dieBecause(const char* reason, engine::Node* killer) {
  failReason = reason;
  failKiller = killer;
  if (killer != nullptr) blinkTwice(killer);
  showFailReason(failReason);
  playerDie();
}

void HelloWorld::blinkTwice(engine::Node* node) {
  node->stopActionByTag(kFailFlashActionTag);
  node->setVisible(true);
  engine::Action* blink = engine::Sequence::create(
      {engine::Hide::create(), engine::DelayTime::create(kBlinkTime), engine::Show::create(),
       engine::DelayTime::create(kBlinkTime), engine::Hide::create(), engine::DelayTime::create(kBlinkTime),
       engine::Show::create()});
  blink->setTag(kFailFlashActionTag);
  node->runAction(blink);
}

// The buttons' tops stand at 1.15 x their height, the title's glyph box
// starts 0.25 x its height above 1.3 x the button height: the room between.
void HelloWorld::createFailReasonLabel(float buttonHeight, float titleHeight) {
  const float bottom = 1.15f * buttonHeight;
  const float top = 1.3f * buttonHeight + 0.25f * titleHeight;
  failReasonLabel = engine::Label::createWithTTF("", kFont, interfaceFontSize(kReasonFontSize));
  failReasonLabel->setPosition(visibleSize().width * 0.5f, (bottom + top) * 0.5f);
  failReasonRoom = {visibleSize().width * kRoomShare, (top - bottom) * kRoomShare};
  gameOverBox->addChild(failReasonLabel);
}

void HelloWorld::showFailReason(const std::string& reason) {
  if (failReasonLabel == nullptr) return;
  failReasonLabel->setString(reason);
  const ColorScheme scheme = currentScheme();
  failReasonLabel->setColor(scheme.shellType0);
  fitToBox(failReasonLabel, failReasonRoom.width, failReasonRoom.height);
  keepReadable(failReasonLabel, scheme.shellType0, scheme.button);
}
