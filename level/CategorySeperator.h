#pragma once

#include <string>

#include "engine/base/Ref.h"

/// A section heading inside one normal mode's map list of a world. It governs
/// the maps at positions >= `value`: they use scheme `theme` and can be reached
/// only once `need` maps of the mode are done.
class CategorySeperator : public engine::Ref {
public:
  /// A new autoreleased separator. Note the argument order (value, need, theme)
  /// differs from the field order (value, theme, need).
  static CategorySeperator* create(const std::string& name, int value, int need, int theme);

  std::string name;  // the heading text
  int value = 0;     // 0-based list position before which the separator stands
  int theme = 0;     // index into the scheme table for the maps it governs
  int need = 0;      // done maps of the mode needed to reach those maps

protected:
  CategorySeperator() = default;
  ~CategorySeperator() override = default;
};
