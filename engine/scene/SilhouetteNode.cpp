/*
 * Turns sprite children into opaque rectangles one pixel high, so that overlapping translucent
 * shapes need no blending. In flat mode `visit` gets each eligible child's hull from `outlineOf`,
 * maps it to pixels and has `addRuns` append its spans to `runs_`. The spans are then sorted and
 * swept row by row, `shadeFor` gives the colour for each set of overlapping children, and the
 * rectangles reach the renderer grouped by colour. The other containers hold data for a single
 * draw; only `outlines_` carries results over to the next.
 */
#include "engine/scene/SilhouetteNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

/// Children beyond this many are not drawn: a run names its child by one bit.
constexpr int kMaxSilhouettes = 64;
/// Texels of at least this alpha are inside a silhouette.
constexpr std::uint8_t kInsideAlpha = 128;
/// Outline corners that stray less than this far (texels) from the line
/// between their neighbours are dropped.
constexpr float kOutlineTolerance = 0.3f;

float cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// The convex hull of `points`, counter-clockwise (monotone chain).
std::vector<Vec2> convexHull(std::vector<Vec2> points) {
  std::sort(points.begin(), points.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // `std::unique` removes only adjacent repeats, so it relies on the sort above.
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<Vec2> hull(points.size() * 2);
  std::size_t k = 0;
  // Lower chain, left to right: the last point is popped unless it makes a left turn towards `p`.
  // A zero cross product pops too, so of (0,0), (1,0), (2,0) the middle one goes.
  for (const Vec2 p : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  // Upper chain, right to left, from the point before the rightmost. `lower` keeps the pops out of
  // the finished lower chain.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  // The upper chain ends on the leftmost point, which already opens the hull, so that repeat is
  // cut off.
  hull.resize(k - 1);
  return hull;
}

/// Drops corners of convex `outline` that lie within `tolerance` of the line
/// through their neighbours.
void simplify(std::vector<Vec2>& outline, float tolerance) {
  bool dropped = true;
  // Dropping a corner changes the chords of its neighbours, so passes repeat until one drops
  // nothing. Both loops stop at three corners, the fewest `visit` accepts.
  while (dropped && outline.size() > 3) {
    dropped = false;
    for (std::size_t i = 0; i < outline.size() && outline.size() > 3;) {
      const Vec2 before = outline[(i + outline.size() - 1) % outline.size()];
      const Vec2 after = outline[(i + 1) % outline.size()];
      const Vec2 chord = after - before;
      const float length = std::sqrt(chord.x * chord.x + chord.y * chord.y);
      // The cross product over the chord's length is the corner's distance from the chord. After
      // an erase `i` stays put, because the next corner has moved into its place.
      if (length > 0.0f && std::abs(cross(before, after, outline[i])) / length < tolerance) {
        outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(i));
        dropped = true;
      } else {
        ++i;
      }
    }
  }
}

std::uint32_t packed(Color3B c) {
  return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

/// `color` at `alpha` blended over `below`, with a blender's integer rounding.
std::uint8_t blendChannel(std::uint8_t color, std::uint8_t below, std::uint8_t alpha) {
  // Each product is truncated on its own: 100 at alpha 128 over 50 gives 50 + 24 = 74, where the
  // exact value is about 75.1.
  return static_cast<std::uint8_t>(color * alpha / 255 + (255 - alpha) * below / 255);
}

}  // namespace

SilhouetteNode* SilhouetteNode::create() {
  return createAutoreleased<SilhouetteNode>();
}

void SilhouetteNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  if (!isVisible()) return;
  if (!flat_) {
    Node::visit(renderer, parentToWorld);
    return;
  }
  const AffineTransform nodeToWorld = parentToWorld * getNodeToParentTransform();
  const float pixelsPerPoint = renderer.getPixelsPerPoint();
  const Size pixels = renderer.getPixelSize();
  const int rows = static_cast<int>(pixels.height);
  const int columns = static_cast<int>(pixels.width);
  if (rows <= 0 || columns <= 0) return;
  // Pixels with y up: row k of the screen's bottom-up count spans y in [k, k + 1).
  const AffineTransform worldToPixels{pixelsPerPoint, 0.0f, 0.0f, pixelsPerPoint, 0.0f, 0.0f};

  runs_.clear();
  childColors_.clear();
  for (Node* child : getChildren()) {
    const auto* sprite = dynamic_cast<const Sprite*>(child);
    if (sprite == nullptr || !sprite->isVisible() || sprite->getSpriteFrame() == nullptr) continue;
    // Only children that got past the checks take up a bit, so skipped ones do not count towards
    // the limit. Bit 64 would shift out of the 64-bit mask.
    if (static_cast<int>(childColors_.size()) == kMaxSilhouettes) break;
    const std::vector<Vec2>& outline = outlineOf(sprite->getSpriteFrame());
    if (outline.size() < 3) continue;
    const AffineTransform toPixels = worldToPixels * nodeToWorld * sprite->getNodeToParentTransform();
    polygon_.clear();
    for (const Vec2 p : outline) polygon_.push_back(toPixels.apply(p));
    // The index passed here must be the slot that the push below fills, since `shadeFor` looks up
    // colours by bit number.
    addRuns(polygon_, static_cast<int>(childColors_.size()), rows, columns);
    childColors_.push_back(Color4B{sprite->getDisplayedColor(), sprite->getDisplayedOpacity()});
  }
  if (runs_.empty()) return;

  std::sort(runs_.begin(), runs_.end(),
            [](const Run& a, const Run& b) { return a.row < b.row || (a.row == b.row && a.x0 < b.x0); });
  const Color3B clear = toColor3B(Director::getInstance().getClearColor());
  shades_.clear();
  // The lists are emptied but their keys stay, which keeps the vectors' capacity; colours not used
  // in this draw are skipped at the end.
  for (auto& [color, rects] : rectsByColor_) rects.clear();
  const float pointsPerPixel = 1.0f / pixelsPerPoint;
  for (std::size_t first = 0; first < runs_.size();) {
    const int row = runs_[first].row;
    edges_.clear();
    std::size_t end = first;
    for (; end < runs_.size() && runs_[end].row == row; ++end) {
      const std::uint64_t bit = std::uint64_t{1} << runs_[end].child;
      edges_.emplace_back(runs_[end].x0, bit);
      edges_.emplace_back(runs_[end].x1, bit);
    }
    first = end;
    std::sort(edges_.begin(), edges_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each child has one run a row (its outline is convex): its bit turns on
    // at the run's start and off at its end.
    std::uint64_t mask = 0;
    int from = 0;
    // Sweep from edge to edge: runs [2, 6) of A and [4, 9) of B give 2-4 in A's shade, 4-6 in the
    // shade of both and 6-9 in B's. Edges at the same x may come in any order, since zero-width
    // stretches are not emitted.
    for (const auto& [x, bit] : edges_) {
      if (mask != 0 && x > from) {
        rectsByColor_[packed(shadeFor(mask, clear))].push_back(
            Rect{static_cast<float>(from) * pointsPerPixel, static_cast<float>(row) * pointsPerPixel,
                 static_cast<float>(x - from) * pointsPerPixel, pointsPerPixel});
      }
      mask ^= bit;
      from = x;
    }
  }
  // The map's order is arbitrary, which is harmless because no two rectangles overlap.
  for (const auto& [color, rects] : rectsByColor_) {
    if (rects.empty()) continue;
    renderer.fillRects(rects,
                       Color3B{static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                               static_cast<std::uint8_t>(color)});
  }
}

const std::vector<Vec2>& SilhouetteNode::outlineOf(const SpriteFrame* frame) {
  const auto found = outlines_.find(frame);
  if (found != outlines_.end()) return found->second.points;
  // The outer corners of the first and last inside texel of every texel row.
  const Texture& texture = *frame->getTexture();
  const Rect rect = frame->getRect();
  const Rect area = frame->getImageArea();
  const int left = static_cast<int>(rect.minX());
  const int top = static_cast<int>(rect.minY());
  const int width = static_cast<int>(rect.size.width);
  const int height = static_cast<int>(rect.size.height);
  std::vector<Vec2> corners;
  if (width > 0 && height > 0) {
    const float sx = area.size.width / static_cast<float>(width);
    const float sy = area.size.height / static_cast<float>(height);
    for (int ty = 0; ty < height; ++ty) {
      int first = -1;
      int last = -1;
      for (int tx = 0; tx < width; ++tx) {
        if (texture.getPixel(left + tx, top + ty).a < kInsideAlpha) continue;
        if (first < 0) first = tx;
        last = tx;
      }
      if (first < 0) continue;
      const float upper = area.maxY() - static_cast<float>(ty) * sy;
      const float lower = upper - sy;
      const float x0 = area.minX() + static_cast<float>(first) * sx;
      const float x1 = area.minX() + static_cast<float>(last + 1) * sx;
      // The row's outermost corners are enough: the hull covers whatever lies between them, holes
      // included.
      corners.insert(corners.end(), {Vec2{x0, upper}, Vec2{x0, lower}, Vec2{x1, upper}, Vec2{x1, lower}});
    }
    std::vector<Vec2> hull = convexHull(std::move(corners));
    // The tolerance is in texels, so it is scaled to the points the hull is measured in.
    simplify(hull, kOutlineTolerance * std::max(sx, sy));
    corners = std::move(hull);
  }
  // An empty outline is stored as well, so a frame without inside texels is scanned only once.
  Outline& outline = outlines_[frame];
  outline.frame = const_cast<SpriteFrame*>(frame);
  outline.points = std::move(corners);
  return outline.points;
}

void SilhouetteNode::addRuns(const std::vector<Vec2>& polygon, int child, int rows, int columns) {
  float low = std::numeric_limits<float>::max();
  float high = std::numeric_limits<float>::lowest();
  for (const Vec2 p : polygon) {
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  // A pixel belongs to the silhouette when its centre does.
  const int firstRow = std::max(0, static_cast<int>(std::ceil(low - 0.5f)));
  // With `high` at 5.2 the last row is floor(4.7) = 4, whose centre 4.5 is still inside. Clamping
  // to the screen keeps the loop short for polygons that reach far beyond it.
  const int lastRow = std::min(rows - 1, static_cast<int>(std::floor(high - 0.5f)));
  for (int row = firstRow; row <= lastRow; ++row) {
    const float y = static_cast<float>(row) + 0.5f;
    float from = std::numeric_limits<float>::max();
    float to = std::numeric_limits<float>::lowest();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Vec2 p = polygon[i];
      const Vec2 q = polygon[(i + 1) % polygon.size()];
      // An edge owns its lower end but not its upper one. Horizontal edges therefore never match,
      // and the division below cannot be by zero. Both directions are tested, so a mirrored child,
      // whose winding is reversed, works too.
      if ((p.y <= y && q.y > y) || (q.y <= y && p.y > y)) {
        const float x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
        from = std::min(from, x);
        to = std::max(to, x);
      }
    }
    // Without a crossing `from` and `to` keep their starting extremes, and the row is skipped
    // here.
    if (to <= from) continue;
    const int x0 = std::max(0, static_cast<int>(std::ceil(from - 0.5f)));
    // Both ends round alike: from 1.2 to 4.7 gives [1, 5), the pixels with centres 1.5 to 4.5.
    // Shapes that meet at an edge thus share no pixel.
    const int x1 = std::min(columns, static_cast<int>(std::ceil(to - 0.5f)));
    if (x1 > x0) runs_.push_back(Run{row, x0, x1, child});
  }
}

// Results are cached by mask for one draw only, as `visit` clears `shades_` when child colours may
// have changed. Bits are taken in ascending order, which is child order: two white children at
// alpha 128 over black give 128, then 128 + 63 = 191.
Color3B SilhouetteNode::shadeFor(std::uint64_t mask, Color3B clear) {
  const auto found = shades_.find(mask);
  if (found != shades_.end()) return found->second;
  Color3B shade = clear;
  for (std::size_t i = 0; i < childColors_.size(); ++i) {
    if ((mask >> i & 1u) == 0) continue;
    const Color4B c = childColors_[i];
    shade = Color3B{blendChannel(c.r, shade.r, c.a), blendChannel(c.g, shade.g, c.a),
                    blendChannel(c.b, shade.b, c.a)};
  }
  shades_.emplace(mask, shade);
  return shade;
}

}  // namespace engine
