/*
 * Grows a line's row of segments by one code per call, in call order.
 */
#include "level/GameMapLine.h"

void GameMapLine::addSegment(int code) {
  segments.push_back(code);
}
