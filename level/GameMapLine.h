#pragma once

#include <vector>

#include "engine/base/Ref.h"

/// One straight row of segments of a map.
class GameMapLine : public engine::Ref {
public:
  GameMapLine() = default;

  /// Appends a shell type code to `segments`.
  void addSegment(int code);

  std::vector<int> segments;  // shell type codes
  float speed = 0.0f;         // "speed" of the line element
  float position = 0.0f;      // "pos" of the line element

protected:
  ~GameMapLine() override = default;
};
