#pragma once

#include "engine/scene/Node.h"

/// One segment of a ring or a line. Its tag is its index in its ring or line;
/// its one child is the draw node (line width 2) holding its shape. Ring
/// segments stay at their ring's origin; line segments stand at their place
/// in the line.
class ShellSegment : public engine::Node {
public:
  /// A new segment with code -1. Autoreleased.
  static ShellSegment* create();

  /// Sets the code and recolours the children: nothing when `code` is the
  /// current one; a new segment (code -1) only takes the code.
  void setShellType(int code);

protected:
  ShellSegment() = default;
  ~ShellSegment() override = default;

  template <class T, class... Args>
  friend T* engine::createAutoreleased(Args&&... args);

public:
  int shellType = -1;       // shell type code (0 breakable, 1 deadly, 2 double, 64 + k colour)
  float radius = 0.0f;      // outer radius of the segment's ring (points)
  float arcPitch = 0.0f;    // radians from this segment's start to the next one's: visible arc + 0.06
  float startAngle = 0.0f;  // radians counter-clockwise where the segment starts
};
