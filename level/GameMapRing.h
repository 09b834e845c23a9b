#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "level/RefList.h"

/// One part of a colour ring: it spans `size` divided by the sum of the sizes
/// of its ring, of the full circle.
class GameMapColorSegment : public engine::Ref {
public:
  GameMapColorSegment() = default;

  int size = 0;       // relative length
  int colorCode = 0;  // colour code, bit 0x40 set: entry (colorCode - 64) of the colour list

protected:
  ~GameMapColorSegment() override = default;
};

/// One ring of a map. A plain ring has `segments` and no colour segments; a
/// colour ring has colour segments and no `segments`.
class GameMapRing : public engine::Ref {
public:
  GameMapRing() = default;

  /// Appends a shell type code (0 breakable, 1 deadly, 2 double; other values
  /// are undefined codes) to `segments`.
  void addSegment(int code);

  /// The colour of a segment or ball `code` in the current selection of the
  /// level database (see MapReader::colorForCode), as floats with alpha 1.
  static engine::Color4F getSegmentColorForCode(int code);

  std::vector<int> segments;                   // shell type codes, one per segment place
  RefList<GameMapColorSegment> colorSegments;  // parts of a colour ring, in file order
  float speed = 0.0f;  // turns per rotation step (shellSpeed seconds); sign = direction

protected:
  ~GameMapRing() override = default;
};
