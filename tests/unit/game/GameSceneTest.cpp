#include <gtest/gtest.h>

#include "tests/unit/game/GameSceneFixture.h"

namespace {

using GameSceneTest = GameSceneFixture;

TEST_F(GameSceneTest, Smoke) {
  start(0);
  step(1.5f);
  EXPECT_EQ(layer()->mapIndex, 0);
  EXPECT_EQ(layer()->mapNode->getChildrenCount(), 3u);
  EXPECT_FALSE(layer()->inputLocked);
}

}  // namespace
