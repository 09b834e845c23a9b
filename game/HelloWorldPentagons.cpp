// The game scene's faint background pentagons and their drift.
#include <array>
#include <cstdint>
#include <cstdlib>

#include "common/PlayerOptions.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "game/HelloWorld.h"

namespace {

/// The background pentagons.
constexpr int kPentagonCount = 22;
constexpr std::uint8_t kPentagonOpacity = 10;
/// A pentagon's first scale by how many pentagons there are then (1 to 17);
/// any other count gives kPentagonSmallScale.
constexpr std::array<float, 17> kPentagonScales = {1.0f,      0.78125f, 0.5f,    0.25f,   0.125f, 0.0625f,
                                                   0.046875f, 0.5f,     0.25f,   0.25f,   0.125f, 0.125f,
                                                   0.125f,    0.0625f,  0.0625f, 0.0625f, 0.0625f};
constexpr float kPentagonSmallScale = 0.046875f;

/// A uniform draw of rand() mod `range` (range > 0), as a float.
float randomBelow(int range) {
  return static_cast<float>(std::rand() % range);
}

}  // namespace

// Faint black pentagons that drift behind everything; never recoloured. A
// missing frame leaves them out.
void HelloWorld::createPentagons() {
  for (int i = 0; i < kPentagonCount; ++i) {
    engine::Sprite* pentagon = engine::Sprite::createWithSpriteFrameName("pentagon512.png");
    if (pentagon == nullptr) {
      return;
    }
    pentagon->setOpacity(kPentagonOpacity);
    pentagon->setColor(engine::Color3B::black());
    pentagon->addChild(engine::Node::create());  // its velocity x 100, as a position
    pentagonsNode->addChild(pentagon);
    update5Eck(pentagon);
  }
}

// A pentagon drifts in steps of (vx, vy) x 5 every o / 30 s and turns once
// every o x 3.95 s; when it has left the screen it bounces back in: through
// the left or right edge vx turns, through the top or bottom vy.
void HelloWorld::update5Eck(engine::Node* pentagon) {
  if (pentagon->getChildrenCount() == 0) {
    return;  // not a pentagon: it has no velocity holder
  }
  const engine::Size visible = engine::Director::getInstance().getVisibleSize();
  const float width = visible.width;
  const float height = visible.height;
  engine::Node* velocityHolder = pentagon->getChildren().front();
  engine::Vec2 velocity = velocityHolder->getPosition() / 100.0f;
  engine::Vec2 position = pentagon->getPosition();

  if (velocity == engine::Vec2{0.0f, 0.0f}) {
    position.x = randomBelow(static_cast<int>(width) - 2) + 1.0f;
    position.y = randomBelow(static_cast<int>(height) - 2) + 1.0f;
    const std::size_t count = pentagonsNode->getChildrenCount();
    pentagon->setScale(count >= 1 && count <= kPentagonScales.size() ? kPentagonScales[count - 1]
                                                                     : kPentagonSmallScale);
    velocity.x = randomBelow(100) / 100.0f;
    velocity.y = randomBelow(100) / 100.0f;
  } else {
    if (position.y > 0.0f && position.y < height) velocity.x = -velocity.x;
    if (position.x > 0.0f && position.x < width) velocity.y = -velocity.y;
    if (position.x <= 0.0f) position.x = 1.0f;
    if (position.x >= width) position.x = width - 1.0f;
    if (position.y <= 0.0f) position.y = 1.0f;
    if (position.y >= height) position.y = height - 1.0f;
  }
  pentagon->setPosition(position);
  velocityHolder->setPosition(velocity * 100.0f);

  const float pace = randomBelow(100) / 100.0f + 1.0f;
  const float turn = std::rand() % 2 == 0 ? 360.0f : -360.0f;
  if (PlayerOptions::current().reducedMotion()) return;  // still: placed, but neither drifting nor turning
  pentagon->runAction(engine::RepeatForever::create(engine::RotateBy::create(pace * 3.95f, turn)));
  pentagon->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::MoveBy::create(pace / 30.0f, velocity * 5.0f),
                                engine::CallFunc::create([this, pentagon, width, height] {
                                  const engine::Vec2 at = pentagon->getPosition();
                                  if (at.x <= 0.0f || at.x >= width || at.y <= 0.0f || at.y >= height) {
                                    pentagon->stopAllActions();
                                    update5Eck(pentagon);
                                  }
                                })})));
}

void HelloWorld::followMotionOption() {
  if (pentagonsNode == nullptr) return;
  const bool still = PlayerOptions::current().reducedMotion();
  for (engine::Node* pentagon : pentagonsNode->getChildren()) {
    if (still) {
      pentagon->stopAllActions();
    } else if (pentagon->getNumberOfRunningActions() == 0) {
      update5Eck(pentagon);
    }
  }
}
