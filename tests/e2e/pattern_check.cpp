// Tells from screenshots turned to grey whether the colours of a colour map
// can be told apart without colour, so that an end-to-end test asserts what
// the colour-patterns option is for.
//
//   pattern_check STATE FILE [STATE FILE]...   < driver output
//
// For each pair, the game scene of state line STATE (counted from 1) is
// measured on the screenshot FILE taken at that moment. Every segment of a
// ring at full scale and every ball (flying or waiting) is one region: its
// pixels, a pixel in from its edges, turned to grey (0.299 R + 0.587 G +
// 0.114 B). The region's grey is their median; its marks are the pixels more
// than 45 grey levels from it, grouped into shapes (8-connected; a shape
// touching the region's edge is cut and left out), each with its area in
// square points and its holes (4-connected gaps it encloses).
//
// Regions are grouped by kind (segment, ball) and code, over all pairs. A
// group's signature is the hole count most of its shapes have and their
// median area; two groups of a kind are apart when their hole counts differ
// or one area is at least 1.12 times the other. Their greys are printed but
// do not count: what sets the colours apart must be the marks alone.
//
// Prints one line per group, then one per kind: that every pair is apart,
// or which pairs are not. The status is 0 however the pairs come out (the
// expected output holds the verdict); 2 for bad arguments or files.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "DriverJson.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace {

using e2e::Json;
using e2e::Reader;

constexpr double kMarkGreyDistance = 45.0;
constexpr double kApartAreaRatio = 1.12;
/// A ball's region: a disc of this radius (points) around its centre, inside
/// its 16-point frame.
constexpr double kBallRegionRadius = 14.0;
constexpr double kSegmentGap = 0.06;  // radians between two segments of a ring
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double number(const Json* json) {
  return json != nullptr ? json->number : 0.0;
}

/// One measured shape of marks.
struct Shape {
  double area;  // square points
  int holes;
};

/// The marks of one kind and code, over every region of theirs.
struct Group {
  std::vector<Shape> shapes;
  std::vector<double> greys;  // each region's median grey
};

using GroupKey = std::pair<std::string, int>;  // kind, code

/// What a screenshot's pixels are in design points: the driver's `view`.
struct View {
  double designW = 0.0, designH = 0.0;
  double pixelX = 0.0, pixelY = 0.0, pixelW = 0.0, pixelH = 0.0;

  [[nodiscard]] double pointsPerPixel() const { return designW / pixelW; }
  /// The design point at the centre of pixel (x, y).
  [[nodiscard]] std::pair<double, double> pointAt(int x, int y) const {
    return {(x + 0.5 - pixelX) * designW / pixelW, designH - (y + 0.5 - pixelY) * designH / pixelH};
  }
  [[nodiscard]] std::pair<double, double> pixelAt(double px, double py) const {
    return {pixelX + px * pixelW / designW, pixelY + (designH - py) * pixelH / designH};
  }
};

double greyAt(const engine::Texture& image, int x, int y) {
  const engine::Color4B p = image.getPixel(x, y);
  return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
}

/// A region: which pixels of a box of the screenshot belong to it.
class Region {
public:
  Region(int x0, int y0, int x1, int y1)
      : x0_(x0), y0_(y0), w_(std::max(0, x1 - x0)), h_(std::max(0, y1 - y0)) {
    inside_.assign(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), 0);
  }
  void set(int x, int y) { inside_[index(x, y)] = 1; }
  [[nodiscard]] bool contains(int x, int y) const {
    return x >= x0_ && y >= y0_ && x < x0_ + w_ && y < y0_ + h_ && inside_[index(x, y)] != 0;
  }
  [[nodiscard]] int x0() const { return x0_; }
  [[nodiscard]] int y0() const { return y0_; }
  [[nodiscard]] int width() const { return w_; }
  [[nodiscard]] int height() const { return h_; }

private:
  [[nodiscard]] std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y - y0_) * static_cast<std::size_t>(w_) +
           static_cast<std::size_t>(x - x0_);
  }
  int x0_, y0_, w_, h_;
  std::vector<char> inside_;
};

/// The holes of `shape` (pixels of one component, flags over its box of
/// `w` x `h`): the 4-connected gaps that do not reach the box's border.
int countHoles(const std::vector<char>& shape, int w, int h) {
  // A border of one pixel all round, so that the outside is one region.
  const int bw = w + 2;
  const int bh = h + 2;
  std::vector<int> label(static_cast<std::size_t>(bw * bh), 0);
  auto isShape = [&](int x, int y) {
    return x >= 1 && y >= 1 && x <= w && y <= h &&
           shape[static_cast<std::size_t>((y - 1) * w + (x - 1))] != 0;
  };
  int regions = 0;
  std::vector<std::pair<int, int>> stack;
  for (int y = 0; y < bh; ++y) {
    for (int x = 0; x < bw; ++x) {
      if (isShape(x, y) || label[static_cast<std::size_t>(y * bw + x)] != 0) continue;
      ++regions;
      stack.emplace_back(x, y);
      label[static_cast<std::size_t>(y * bw + x)] = regions;
      while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
          const int nx = cx + dx;
          const int ny = cy + dy;
          if (nx < 0 || ny < 0 || nx >= bw || ny >= bh || isShape(nx, ny)) continue;
          int& l = label[static_cast<std::size_t>(ny * bw + nx)];
          if (l != 0) continue;
          l = regions;
          stack.emplace_back(nx, ny);
        }
      }
    }
  }
  return regions - 1;  // the first region found is the outside
}

/// Measures `region` of `image` into `group`; `pointsPerPixel` converts areas.
void measure(const engine::Texture& image, const Region& region, double pointsPerPixel, Group& group) {
  std::vector<double> greys;
  for (int y = region.y0(); y < region.y0() + region.height(); ++y) {
    for (int x = region.x0(); x < region.x0() + region.width(); ++x) {
      if (region.contains(x, y)) greys.push_back(greyAt(image, x, y));
    }
  }
  if (greys.size() < 16) return;
  std::nth_element(greys.begin(), greys.begin() + static_cast<std::ptrdiff_t>(greys.size() / 2), greys.end());
  const double base = greys[greys.size() / 2];
  group.greys.push_back(base);
  auto isMark = [&](int x, int y) {
    return region.contains(x, y) && std::fabs(greyAt(image, x, y) - base) > kMarkGreyDistance;
  };
  std::vector<char> seen(static_cast<std::size_t>(region.width() * region.height()), 0);
  auto seenAt = [&](int x, int y) -> char& {
    return seen[static_cast<std::size_t>((y - region.y0()) * region.width() + (x - region.x0()))];
  };
  for (int y = region.y0(); y < region.y0() + region.height(); ++y) {
    for (int x = region.x0(); x < region.x0() + region.width(); ++x) {
      if (seenAt(x, y) != 0 || !isMark(x, y)) continue;
      std::vector<std::pair<int, int>> pixels;
      std::vector<std::pair<int, int>> stack{{x, y}};
      seenAt(x, y) = 1;
      bool cut = false;
      while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        pixels.emplace_back(cx, cy);
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = cx + dx;
            const int ny = cy + dy;
            if (!region.contains(nx, ny)) {
              cut = true;
              continue;
            }
            if (seenAt(nx, ny) != 0 || !isMark(nx, ny)) continue;
            seenAt(nx, ny) = 1;
            stack.emplace_back(nx, ny);
          }
        }
      }
      if (cut) continue;
      int minX = pixels.front().first, maxX = minX, minY = pixels.front().second, maxY = minY;
      for (const auto& [px, py] : pixels) {
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
      }
      const int w = maxX - minX + 1;
      const int h = maxY - minY + 1;
      std::vector<char> shape(static_cast<std::size_t>(w * h), 0);
      for (const auto& [px, py] : pixels) shape[static_cast<std::size_t>((py - minY) * w + (px - minX))] = 1;
      group.shapes.push_back(
          {static_cast<double>(pixels.size()) * pointsPerPixel * pointsPerPixel, countHoles(shape, w, h)});
    }
  }
}

/// The region of a ring segment, a pixel in from each edge.
Region segmentRegion(const engine::Texture& image, const View& view, double cx, double cy, double rotation,
                     const Json& segment, double shellWidth) {
  const double outer = number(segment.get("radius"));
  const double inner = outer - shellWidth;
  const double start = number(segment.get("startAngle"));
  const double arc = number(segment.get("arcPitch")) - kSegmentGap;
  const double margin = view.pointsPerPixel();
  const auto [px0, py0] = view.pixelAt(cx - outer, cy + outer);
  const auto [px1, py1] = view.pixelAt(cx + outer, cy - outer);
  const int x0 = std::clamp(static_cast<int>(std::floor(px0)), 0, image.getPixelsWide());
  const int y0 = std::clamp(static_cast<int>(std::floor(py0)), 0, image.getPixelsHigh());
  const int x1 = std::clamp(static_cast<int>(std::ceil(px1)), 0, image.getPixelsWide());
  const int y1 = std::clamp(static_cast<int>(std::ceil(py1)), 0, image.getPixelsHigh());
  Region region(x0, y0, x1, y1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const auto [px, py] = view.pointAt(x, y);
      const double d = std::hypot(px - cx, py - cy);
      if (d < inner + margin || d > outer - margin) continue;
      // The ring turned clockwise by `rotation` degrees: a point of its own
      // frame at angle a shows at a - rotation.
      double a = std::atan2(py - cy, px - cx) + rotation * std::numbers::pi / 180.0 - start;
      a = std::fmod(a, kTwoPi);
      if (a < 0.0) a += kTwoPi;
      const double edge = margin / d;
      if (a >= edge && a <= arc - edge) region.set(x, y);
    }
  }
  return region;
}

Region ballRegion(const engine::Texture& image, const View& view, double bx, double by) {
  const auto [px0, py0] = view.pixelAt(bx - kBallRegionRadius, by + kBallRegionRadius);
  const auto [px1, py1] = view.pixelAt(bx + kBallRegionRadius, by - kBallRegionRadius);
  const int x0 = std::clamp(static_cast<int>(std::floor(px0)), 0, image.getPixelsWide());
  const int y0 = std::clamp(static_cast<int>(std::floor(py0)), 0, image.getPixelsHigh());
  const int x1 = std::clamp(static_cast<int>(std::ceil(px1)), 0, image.getPixelsWide());
  const int y1 = std::clamp(static_cast<int>(std::ceil(py1)), 0, image.getPixelsHigh());
  Region region(x0, y0, x1, y1);
  // A ball partly off the screen is left out whole.
  if (x1 - x0 < static_cast<int>(px1 - px0) || y1 - y0 < static_cast<int>(py1 - py0)) return region;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const auto [px, py] = view.pointAt(x, y);
      if (std::hypot(px - bx, py - by) <= kBallRegionRadius) region.set(x, y);
    }
  }
  return region;
}

/// Measures every segment and ball of `state` on `image` into `groups`.
bool measureState(const Json& state, const engine::Texture& image, std::map<GroupKey, Group>& groups) {
  const Json* view = state.get("view");
  const Json* design = view != nullptr ? view->get("design") : nullptr;
  const Json* pixels = view != nullptr ? view->get("pixels") : nullptr;
  if (design == nullptr || pixels == nullptr || design->items.size() != 2 || pixels->items.size() != 4) {
    return false;
  }
  const View v{design->items[0].number, design->items[1].number, pixels->items[0].number,
               pixels->items[1].number, pixels->items[2].number, pixels->items[3].number};
  const double shellWidth = number(state.get("shellWidth"));
  // The field centre: (W x 0.5, H - W x 0.5).
  const double cx = v.designW * 0.5;
  const double cy = v.designH - v.designW * 0.5;
  if (const Json* rings = state.get("rings")) {
    for (const Json& ring : rings->items) {
      if (number(ring.get("scale")) != 1.0) continue;  // still growing or shrinking
      const Json* segments = ring.get("segments");
      if (segments == nullptr) continue;
      for (const Json& segment : segments->items) {
        const Region region =
            segmentRegion(image, v, cx, cy, number(ring.get("rotation")), segment, shellWidth);
        measure(image, region, v.pointsPerPixel(),
                groups[{"segment", static_cast<int>(number(segment.get("code")))}]);
      }
    }
  }
  for (const char* field : {"balls", "waitingBalls"}) {
    const Json* balls = state.get(field);
    if (balls == nullptr) continue;
    for (const Json& ball : balls->items) {
      const Region region = ballRegion(image, v, number(ball.get("x")), number(ball.get("y")));
      measure(image, region, v.pointsPerPixel(),
              groups[{"ball", static_cast<int>(number(ball.get("colorCode")))}]);
    }
  }
  return true;
}

/// A group's signature: the most common hole count and the median area of
/// the shapes with it; none without shapes.
struct Signature {
  int holes;
  double area;
  std::size_t shapes;
};

std::optional<Signature> signatureOf(const Group& group) {
  if (group.shapes.empty()) return std::nullopt;
  std::map<int, std::vector<double>> byHoles;
  for (const Shape& shape : group.shapes) byHoles[shape.holes].push_back(shape.area);
  auto most = byHoles.begin();
  for (auto it = byHoles.begin(); it != byHoles.end(); ++it) {
    if (it->second.size() > most->second.size()) most = it;
  }
  std::vector<double>& areas = most->second;
  std::sort(areas.begin(), areas.end());
  return Signature{most->first, areas[areas.size() / 2], group.shapes.size()};
}

bool apart(const std::optional<Signature>& a, const std::optional<Signature>& b) {
  if (!a || !b) return a.has_value() != b.has_value();
  if (a->holes != b->holes) return true;
  return std::max(a->area, b->area) >= kApartAreaRatio * std::min(a->area, b->area);
}

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

void report(const std::map<GroupKey, Group>& groups) {
  std::map<std::string, std::vector<std::pair<int, std::optional<Signature>>>> kinds;
  for (const auto& [key, group] : groups) {
    const std::optional<Signature> signature = signatureOf(group);
    if (signature) {
      std::printf("%s %d: %zu regions, grey %.0f, %zu marks, holes %d, area %.1f\n", key.first.c_str(),
                  key.second, group.greys.size(), median(group.greys), signature->shapes, signature->holes,
                  signature->area);
    } else {
      std::printf("%s %d: %zu regions, grey %.0f, no marks\n", key.first.c_str(), key.second,
                  group.greys.size(), median(group.greys));
    }
    kinds[key.first].emplace_back(key.second, signature);
  }
  for (const auto& [kind, members] : kinds) {
    std::string together;
    std::size_t pairs = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
      for (std::size_t j = i + 1; j < members.size(); ++j) {
        ++pairs;
        if (apart(members[i].second, members[j].second)) continue;
        ++count;
        together += " " + std::to_string(members[i].first) + "-" + std::to_string(members[j].first);
      }
    }
    if (count == 0) {
      std::printf("%s: every pair of %zu codes apart\n", kind.c_str(), members.size());
    } else {
      std::printf("%s: %zu of %zu pairs not apart:%s\n", kind.c_str(), count, pairs, together.c_str());
    }
  }
}

int run(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: pattern_check STATE FILE [STATE FILE]...  < driver output\n");
    return 2;
  }
  std::vector<Json> states;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("{\"scene\"", 0) != 0) continue;
    std::optional<Json> json = Reader(line).value();
    if (json) states.push_back(std::move(*json));
  }
  std::map<GroupKey, Group> groups;
  for (int i = 1; i + 1 < argc; i += 2) {
    const long index = std::strtol(argv[i], nullptr, 10);
    if (index < 1 || static_cast<std::size_t>(index) > states.size()) {
      std::fprintf(stderr, "pattern_check: no state line %s (%zu read)\n", argv[i], states.size());
      return 2;
    }
    const engine::RefPtr<engine::Texture> image(engine::Texture::createFromFile(argv[i + 1]));
    if (!image) return 2;
    if (!measureState(states[static_cast<std::size_t>(index - 1)], *image, groups)) {
      std::fprintf(stderr, "pattern_check: state line %ld has no view\n", index);
      return 2;
    }
  }
  report(groups);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = run(argc, argv);
  engine::AutoreleasePool::instance().drain();
  return status;
}
