/*
 * Builds autoreleased section separators from caller-supplied values, so a caller that keeps one
 * must retain it.
 */
#include "level/CategorySeperator.h"

CategorySeperator* CategorySeperator::create(const std::string& name, int value, int need, int theme) {
  auto* seperator = new CategorySeperator();
  seperator->name = name;
  seperator->value = value;
  seperator->theme = theme;
  seperator->need = need;
  seperator->autorelease();
  return seperator;
}
