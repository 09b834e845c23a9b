#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

/// A parent that draws its sprite children as flat silhouettes painted
/// straight over the screen's clear colour: a cheap stand-in for many large,
/// faint, translucent sprites, whose blended overdraw is what a software
/// renderer is slowest at.
///
/// A child's silhouette is the convex hull of the texels of its frame whose
/// alpha is at least half, placed by the child's transform, in the child's
/// colour at its displayed opacity. Where silhouettes overlap, they compound
/// in child order as blending would. Each pixel row is cut into runs of one
/// colour and every run is painted opaque, so no pixel is blended and none is
/// painted twice. Edges are hard (whole pixels); inside, the picture equals
/// the blended sprites to within a unit of rounding.
///
/// Because it paints opaque pixels of the clear colour's shades, the node
/// must draw over nothing but the clear colour: first in its scene, or over
/// areas nothing else has drawn on. Children that are not sprites, hidden
/// children, the children's own children and children past the 64th are not
/// drawn. With `setFlat(false)` the children draw as ordinary sprites.
class SilhouetteNode : public Node {
public:
  /// Autoreleased.
  static SilhouetteNode* create();

  /// Default true; false draws the children the ordinary way.
  void setFlat(bool flat) { flat_ = flat; }
  [[nodiscard]] bool isFlat() const { return flat_; }

  // --- hooks -----------------------------------------------------------------
  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
  SilhouetteNode() = default;
  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);

private:
  /// One pixel row's stretch of one silhouette: pixels [x0, x1) of row `row`
  /// (rows counted up from the screen's bottom).
  struct Run {
    int row;
    int x0, x1;
    int child;  // index into the drawn children, below 64
  };

  /// The outline of `frame` in its sprite's content box (design points),
  /// worked out once per frame and kept.
  const std::vector<Vec2>& outlineOf(const SpriteFrame* frame);
  /// Appends the runs of convex `polygon` (pixels, y up) to `runs_`.
  void addRuns(const std::vector<Vec2>& polygon, int child, int rows, int columns);
  /// The colour of a pixel covered by the children of `mask` over `clear`.
  Color3B shadeFor(std::uint64_t mask, Color3B clear);

  /// A frame's outline; the frame is retained so that its address stays its own.
  struct Outline {
    RefPtr<SpriteFrame> frame;
    std::vector<Vec2> points;  // convex, counter-clockwise
  };

  bool flat_ = true;
  std::unordered_map<const SpriteFrame*, Outline> outlines_;
  // Per-draw work, kept to spare the allocations.
  std::vector<Color4B> childColors_;  // colour and displayed opacity of each drawn child
  std::vector<Vec2> polygon_;         // one child's outline in pixels
  std::vector<Run> runs_;
  std::vector<std::pair<int, std::uint64_t>> edges_;  // x and the child's bit, one row at a time
  std::unordered_map<std::uint64_t, Color3B> shades_;
  std::unordered_map<std::uint32_t, std::vector<Rect>> rectsByColor_;
};

}  // namespace engine
