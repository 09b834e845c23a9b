#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

/// A shot ball: the sprite "bullet.png", tag 3412. It waits in `ballQueueNode`,
/// flies in `ballsNode` (whose space is the layer's) or is gone. While the
/// colour patterns are on, a colour ball carries its colour's symbol as a
/// child (ColourPatterns::kBallMarkTag).
class Ball : public engine::Sprite {
public:
  /// The tag every ball carries.
  static constexpr int kTag = 3412;

  /// A new ball at (0, 0). Autoreleased; null when "bullet.png" is missing.
  static Ball* createBall();

protected:
  Ball() = default;
  ~Ball() override = default;
  /// The frame "bullet.png"; fails without it.
  bool init() override;

  template <class T, class... Args>
  friend T* engine::createAutoreleased(Args&&... args);

public:
  engine::Vec2 lastPos;  // position at the last collision test (layer space)
  int colorCode = 0;     // colour code of a colour ball (64 + k); 0 for other balls
};
