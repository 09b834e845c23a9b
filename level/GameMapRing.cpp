#include "level/GameMapRing.h"

#include "level/ColorScheme.h"
#include "level/MapReader.h"

void GameMapRing::addSegment(int code) {
  segments.push_back(code);
}

engine::Color4F GameMapRing::getSegmentColorForCode(int code) {
  const MapReader* reader = MapReader::getInstance();
  // Without a level database there is no selection: record 0 of the built-in
  // table paints every code, as for an undefined code.
  if (reader == nullptr) return engine::Color4F(ColorScheme::builtinSchemes()[0].shellType1);
  return engine::Color4F(reader->colorForCode(code));
}
