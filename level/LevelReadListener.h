#pragma once

#include <string_view>

#include "level/LevelAttributes.h"

class MapReader;

/// Watches the level file reader element by element; the level checker is one.
class LevelReadListener {
public:
  virtual ~LevelReadListener() = default;

  /// Called for every start tag before `reader` acts on it, with the position
  /// of the tag in the file (1-based line and column).
  virtual void elementStarting(const MapReader& reader, std::string_view name,
                               const LevelAttributes& attributes, int line, int column) = 0;
};
