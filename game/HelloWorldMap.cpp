// Map construction: rings of arc segments, sliding lines, the launcher, the
// waiting balls, the markers, and the rebuild of an expanded ring.
#include "game/HelloWorld.h"

void HelloWorld::createMap(int /*index*/, engine::Node* /*mapNode*/) {}

engine::Node* HelloWorld::createLineNode(GameMapLine* /*line*/, int /*index*/) {
  return engine::Node::create();
}

void HelloWorld::getArcPoly(unsigned /*step*/, float /*radius*/, float /*arc*/, float /*startAngle*/,
                            engine::DrawNode* /*drawNode*/, engine::Color4F /*color*/) {}

void HelloWorld::recalcShell(engine::Node* /*ring*/) {}
