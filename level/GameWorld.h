#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "level/CategorySeperator.h"
#include "level/GameMode.h"
#include "level/RefList.h"

class MapReader;

/// One world: its copies of the reader's per-world tuning values, one map list
/// per mode and one separator list per normal mode. Made by the level file
/// reader, which it belongs to.
class GameWorld : public engine::Ref {
public:
  /// A world of `reader` (not owned) with empty lists.
  explicit GameWorld(const MapReader* reader);

  /// Appends a separator to the list of `mode`; expert modes and values that
  /// name no mode have no separators, so for them it does nothing.
  void addSeperator(const std::string& name, int value, int need, int theme, int mode);

  /// A copy of the map list of `mode` (global indices); a value that names no
  /// mode gives the classic list.
  [[nodiscard]] std::vector<int> getMapsByCategory(int mode) const;
  /// A copy (holding its own references) of the separator list of a normal
  /// mode; empty for every other value.
  [[nodiscard]] RefList<CategorySeperator> getSeperators(int mode) const;
  /// How many of the maps at `globalIndices` are done. Indices that name no map
  /// of the reader count as not done.
  [[nodiscard]] int countDoneForMaps(const std::vector<int>& globalIndices) const;
  /// countDoneForMaps of the map list of `mode`.
  [[nodiscard]] int countDoneForCategory(int mode) const;

  float radialSpeed = 1.0f;                 // the reader's radialSpeed when the world element was read
  std::vector<engine::Color3B> colorCodes;  // the reader's colour list at that moment
  int startRadius = 0;                      // the reader's startRadius at that moment
  int shellDistance = 0;                    // the reader's shellDistance at that moment
  int centerRadius = 0;                     // the reader's centerRadius at that moment
  std::array<std::vector<int>, GameMode::listCount>
      categoryMaps;  // global indices per mode, list order of GameMode::all
  std::array<RefList<CategorySeperator>, GameMode::normalCount>
      categorySeperators;  // per normal mode, file order

protected:
  ~GameWorld() override = default;

private:
  friend class MapReader;

  const MapReader* reader;  // the level database whose maps the indices name; cleared when it is destroyed
};
