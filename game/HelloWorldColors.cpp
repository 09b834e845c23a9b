// The colours of the game scene: the background and the repaint of the
// interface for the current scheme.
#include <cassert>

#include "common/TextFit.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "game/HelloWorld.h"
#include "level/MapReader.h"

namespace {

constexpr float kTintTime = 0.4f;      // seconds of every tint of the repaint
constexpr float kTargetShade = 0.93f;  // the centre target is the ball colour darkened so

/// `color` with each channel times `kTargetShade`, cut toward zero.
engine::Color3B darkened(engine::Color3B color) {
  const auto shade = [](std::uint8_t channel) {
    return static_cast<std::uint8_t>(static_cast<float>(channel) * kTargetShade);
  };
  return {shade(color.r), shade(color.g), shade(color.b)};
}

void tint(engine::Node* node, engine::Color3B color) {
  node->runAction(engine::TintTo::create(kTintTime, color));
}

}  // namespace

void HelloWorld::updateClearColor() {
  const MapReader* reader = MapReader::getInstance();
  assert(reader != nullptr);
  // The map's own background, or the scheme's; the reader answers a bad index
  // with a visible fallback.
  const engine::Color3B color = reader->backgroundColorForMap(mapIndex);
  engine::Director::getInstance().setClearColor(engine::Color4F(color));
}

// Tinted parts change over 0.4 s; the background and the game-over box, which
// are not seen changing, are set at once.
void HelloWorld::updateAllColors() {
  const ColorScheme scheme = currentScheme();
  const MapReader* reader = MapReader::getInstance();
  assert(reader != nullptr);
  updateClearColor();
  terminationMarker->setColor(scheme.shellType1);
  tint(centerSprite, darkened(scheme.ball));
  for (engine::MenuItem* button : {backButton, skipButton}) {
    engine::Node* image = button->getNormalImage();
    tint(image, scheme.button);
    for (engine::Node* icon : image->getChildren()) tint(icon, scheme.shellType1);
  }
  // The HUD title names the map on screen, but a cleared map that waits for
  // the start button shows the next map's colours everywhere: the title too.
  if (mapTitleLabel != nullptr) tint(mapTitleLabel, scheme.shellType1);
  tint(stageClearedBand(), scheme.button);
  gameOverBox->setColor(scheme.button);
  auto* gameOverLabel = static_cast<engine::Label*>(gameOverBox->getChildByTag(kGameOverLabelTag));
  gameOverLabel->setColor(scheme.shellType0);
  keepReadable(gameOverLabel, scheme.shellType0, scheme.button);
  for (engine::Node* child : gameOverMenu->getChildren()) {
    engine::Node* image = static_cast<engine::MenuItem*>(child)->getNormalImage();
    image->setColor(scheme.background);
    for (engine::Node* label : image->getChildren()) {
      label->setColor(scheme.shellType0);
      keepReadable(static_cast<engine::Label*>(label), scheme.shellType0, scheme.background);
    }
  }
  // The texts whose background changes here: the band's white words and the
  // HUD title in the colour it is tinted to, over the new background.
  for (engine::Node* label : stageClearedBand()->getChildren()) {
    keepReadable(static_cast<engine::Label*>(label), engine::Color3B::white(), scheme.button);
  }
  if (mapTitleLabel != nullptr) {
    keepReadable(mapTitleLabel, scheme.shellType1, reader->backgroundColorForMap(mapIndex));
  }
}
