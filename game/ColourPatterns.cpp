// The marks of the colour-patterns option: stripes, middle lines and the
// symbols of the colour list, as triangles.
#include "game/ColourPatterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "common/PlayerOptions.h"
#include "level/ShellCodes.h"

namespace {

using engine::Vec2;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Sizes in band widths (ring thickness, or a line segment's height).
constexpr float kStripeThickness = 0.3f;  // a stripe's width along the band
constexpr float kStripeSlant = 0.5f;      // how far its outer end leans ahead of its inner end
constexpr float kStripePitch = 0.9f;      // from one stripe to the next
constexpr float kStripeInset = 0.12f;     // free band along each edge, so that each stripe stands whole
constexpr float kEndMargin = 0.15f;       // free band at each end of a segment
constexpr float kLineHalfWidth = 0.1f;    // the double's middle line
constexpr float kLineEndMargin = 0.35f;
constexpr float kSymbolSize = 0.9f;   // a symbol's box
constexpr float kSymbolPitch = 1.6f;  // symbols stand this many boxes apart (at least)
/// A ball's symbol box, in ball widths.
constexpr float kBallSymbolSize = 0.75f;
/// The middle line is drawn in pieces of at most this many points of arc.
constexpr float kArcStep = 12.0f;
/// At most so many marks on one segment, whatever its size: a level file's
/// values cannot make the marks outgrow the segments' own drawing.
constexpr int kMostStripes = 512;
constexpr int kMostSymbols = 64;
constexpr int kMostLinePieces = 1024;

/// Grey (ITU-R BT.601 weights, as a greyscale conversion of a screenshot
/// takes it) above which a colour counts as light.
constexpr float kLightGrey = 128.0f;
/// Marks keep this share of a light colour, or go this share of the way from
/// a dark colour to white: at least 89 grey levels away from it either way.
constexpr float kShade = 0.3f;
constexpr float kTint = 0.7f;

Vec2 polar(float radius, float angle) {
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

/// A symbol's geometry: its points are in box units (the box is 1 wide,
/// centred on 0, y up), mapped onto the screen by `Frame`.
struct Frame {
  Vec2 centre;
  Vec2 along;  // the box's x axis, scaled by its size
  Vec2 up;     // its y axis, scaled by its size

  [[nodiscard]] Vec2 at(Vec2 p) const { return centre + along * p.x + up * p.y; }
};

/// The corners of a regular `n`-gon of circumradius `radius` (box units),
/// the first at `firstAngle` radians.
template <std::size_t N>
std::array<Vec2, N> regular(float radius, float firstAngle) {
  std::array<Vec2, N> corners{};
  for (std::size_t i = 0; i < N; ++i) {
    corners[i] = polar(radius, firstAngle + kTwoPi * static_cast<float>(i) / static_cast<float>(N));
  }
  return corners;
}

std::array<Vec2, 4> box(float halfX, float halfY) {
  return {Vec2{-halfX, -halfY}, Vec2{halfX, -halfY}, Vec2{halfX, halfY}, Vec2{-halfX, halfY}};
}

/// A convex polygon, filled as a fan.
void fill(engine::DrawNode* node, const Frame& frame, std::span<const Vec2> corners, engine::Color4F colour) {
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    node->drawTriangle(frame.at(corners[0]), frame.at(corners[i]), frame.at(corners[i + 1]), colour);
  }
}

/// The band between two polygons of as many corners, the inner inside the outer.
void frameBetween(engine::DrawNode* node, const Frame& frame, std::span<const Vec2> outer,
                  std::span<const Vec2> inner, engine::Color4F colour) {
  for (std::size_t i = 0; i < outer.size(); ++i) {
    const std::size_t j = (i + 1) % outer.size();
    node->drawTriangle(frame.at(outer[i]), frame.at(outer[j]), frame.at(inner[j]), colour);
    node->drawTriangle(frame.at(outer[i]), frame.at(inner[j]), frame.at(inner[i]), colour);
  }
}

constexpr float kHalfPi = 0.5f * std::numbers::pi_v<float>;

// The ten symbols. The solid ones cover 0.10, 0.125, 0.156, 0.195 and 0.244
// of their box, those with one hole 0.16, 0.20, 0.25 and 0.396: a quarter
// more (at least) from one to the next of a family; one has two holes.
void drawSymbol(engine::DrawNode* node, int symbol, const Frame& f, engine::Color4F c) {
  switch (symbol) {
    case 0:  // dot
      fill(node, f, regular<12>(0.1826f, 0.0f), c);
      break;
    case 1:  // triangle, pointing up (outward on a ring)
      fill(node, f, regular<3>(0.310f, kHalfPi), c);
      break;
    case 2:  // plus
      fill(node, f, box(0.257f, 0.0925f), c);
      fill(node, f, box(0.0925f, 0.257f), c);
      break;
    case 3:  // diamond
      fill(node, f, regular<4>(0.312f, 0.0f), c);
      break;
    case 4: {  // five-pointed star, a fan from its centre
      std::array<Vec2, 12> star{};
      for (std::size_t i = 0; i < 11; ++i) {
        star[i + 1] =
            polar(i % 2 == 0 ? 0.4295f : 0.4295f * 0.45f, kHalfPi + kTwoPi * static_cast<float>(i) / 10.0f);
      }
      fill(node, f, star, c);
      break;
    }
    case 5:  // ring
      frameBetween(node, f, regular<12>(0.2765f, 0.0f), regular<12>(0.152f, 0.0f), c);
      break;
    case 6:  // triangle frame
      frameBetween(node, f, regular<3>(0.453f, kHalfPi), regular<3>(0.2265f, kHalfPi), c);
      break;
    case 7:  // diamond frame
      frameBetween(node, f, regular<4>(0.408f, 0.0f), regular<4>(0.204f, 0.0f), c);
      break;
    case 8:  // ring with a bar across: two holes
      frameBetween(node, f, regular<12>(0.42f, 0.0f), regular<12>(0.28f, 0.0f), c);
      fill(node, f, box(0.29f, 0.05f), c);
      break;
    default:  // 9: slot, a wide frame along the band
      frameBetween(node, f, box(0.45f, 0.27f), box(0.25f, 0.09f), c);
      break;
  }
}

/// What a code's marks are.
enum class Marks { None, Stripes, MiddleLine, Symbols };

Marks marksFor(int code) {
  if (isColorCode(code)) return Marks::Symbols;
  if (code == kBreakableCode) return Marks::None;
  if (code == kDoubleCode) return Marks::MiddleLine;
  return Marks::Stripes;  // deadly, and the undefined codes drawn like it
}

/// How many marks of `length` fit along `room` at `pitch` (at most `most`,
/// spread wider apart to span the room when more would fit), the first one's
/// start and their pitch, so that the row is centred; none when not even one
/// fits.
struct Row {
  int count = 0;
  float first = 0.0f;
  float pitch = 0.0f;
};

Row rowAlong(float room, float length, float pitch, int most) {
  if (!(room >= length)) return {};
  const float fits = std::floor((room - length) / pitch) + 1.0f;
  if (fits > static_cast<float>(most)) {
    return {most, 0.0f, most > 1 ? (room - length) / static_cast<float>(most - 1) : 0.0f};
  }
  const int count = static_cast<int>(fits);
  return {count, (room - length - static_cast<float>(count - 1) * pitch) * 0.5f, pitch};
}

/// The band between radii `inner` and `outer` from angle `from` to `to`, in
/// pieces of at most kArcStep points of outer arc.
void addArcBand(engine::DrawNode* node, float inner, float outer, float from, float to, engine::Color4F c) {
  const int pieces = static_cast<int>(
      std::clamp(std::ceil(outer * (to - from) / kArcStep), 1.0f, static_cast<float>(kMostLinePieces)));
  const float step = (to - from) / static_cast<float>(pieces);
  for (int q = 0; q < pieces; ++q) {
    const float a = from + step * static_cast<float>(q);
    const float b = a + step;
    node->drawTriangle(polar(outer, b), polar(inner, b), polar(inner, a), c);
    node->drawTriangle(polar(outer, b), polar(inner, a), polar(outer, a), c);
  }
}

}  // namespace

namespace ColourPatterns {

bool shown() {
  return PlayerOptions::current().colourPatterns();
}

int symbolFor(int code) {
  if (!isColorCode(code)) return -1;
  return ((code - kColorCodeBit) % kSymbolCount + kSymbolCount) % kSymbolCount;
}

engine::Color4F markColour(engine::Color3B base) {
  const float grey = 0.299f * base.r + 0.587f * base.g + 0.114f * base.b;
  const auto mix = [grey](std::uint8_t channel) {
    const float value = static_cast<float>(channel);
    return (grey >= kLightGrey ? value * kShade : value + (255.0f - value) * kTint) / 255.0f;
  };
  return {mix(base.r), mix(base.g), mix(base.b), 1.0f};
}

void addArcMarks(engine::DrawNode* node, int code, float radius, float width, float arc, float startAngle,
                 engine::Color3B base) {
  const Marks marks = marksFor(code);
  const float middle = radius - width * 0.5f;
  if (marks == Marks::None || !(width > 0.0f) || !(middle > 0.0f) || !(arc > 0.0f) ||
      !std::isfinite(startAngle)) {
    return;
  }
  const engine::Color4F colour = markColour(base);
  const float inner = radius - width;
  const float length = middle * arc;  // along the band's middle
  switch (marks) {
    case Marks::Stripes: {
      const float margin = kEndMargin * width;
      const float thickness = kStripeThickness * width / middle;  // radians
      const float slant = kStripeSlant * width / middle;
      const Row row = rowAlong(length - 2.0f * margin, (kStripeThickness + kStripeSlant) * width,
                               kStripePitch * width, kMostStripes);
      for (int i = 0; i < row.count; ++i) {
        const float a = startAngle + (margin + row.first + row.pitch * static_cast<float>(i)) / middle;
        const float low = inner + kStripeInset * width;
        const float high = radius - kStripeInset * width;
        const Vec2 p1 = polar(low, a);
        const Vec2 p2 = polar(low, a + thickness);
        const Vec2 p3 = polar(high, a + thickness + slant);
        const Vec2 p4 = polar(high, a + slant);
        node->drawTriangle(p1, p2, p3, colour);
        node->drawTriangle(p1, p3, p4, colour);
      }
      break;
    }
    case Marks::MiddleLine: {
      const float margin = kLineEndMargin * width / middle;
      if (arc > 2.0f * margin) {
        addArcBand(node, middle - kLineHalfWidth * width, middle + kLineHalfWidth * width,
                   startAngle + margin, startAngle + arc - margin, colour);
      }
      break;
    }
    case Marks::Symbols: {
      const float size = kSymbolSize * width;
      const Row row = rowAlong(length, size, kSymbolPitch * size, kMostSymbols);
      if (row.count == 0) break;
      // The symbols share out the segment's length evenly.
      const float cell = length / static_cast<float>(row.count);
      for (int i = 0; i < row.count; ++i) {
        const float angle = startAngle + cell * (static_cast<float>(i) + 0.5f) / middle;
        const Vec2 outward{std::cos(angle), std::sin(angle)};
        // Clockwise along the band, so that the symbol's up points outward.
        addSymbol(node, symbolFor(code), outward * middle, {outward.y, -outward.x}, size, colour);
      }
      break;
    }
    case Marks::None:
      break;
  }
}

void addRectMarks(engine::DrawNode* node, int code, engine::Size size, engine::Color3B base) {
  const Marks marks = marksFor(code);
  const float h = size.height;
  const float w = size.width;
  if (marks == Marks::None || !(h > 0.0f) || !(w > 0.0f)) return;
  const engine::Color4F colour = markColour(base);
  switch (marks) {
    case Marks::Stripes: {
      const float margin = kEndMargin * h;
      const float thickness = kStripeThickness * h;
      const float slant = kStripeSlant * h;
      const Row row = rowAlong(w - 2.0f * margin, thickness + slant, kStripePitch * h, kMostStripes);
      for (int i = 0; i < row.count; ++i) {
        const float x = margin + row.first + row.pitch * static_cast<float>(i);
        const float low = kStripeInset * h;
        const float high = h - kStripeInset * h;
        const Vec2 p1{x, low};
        const Vec2 p2{x + thickness, low};
        const Vec2 p3{x + thickness + slant, high};
        const Vec2 p4{x + slant, high};
        node->drawTriangle(p1, p2, p3, colour);
        node->drawTriangle(p1, p3, p4, colour);
      }
      break;
    }
    case Marks::MiddleLine: {
      const float margin = kLineEndMargin * h;
      if (w > 2.0f * margin) {
        node->drawSolidRect({margin, h * (0.5f - kLineHalfWidth)}, {w - margin, h * (0.5f + kLineHalfWidth)},
                            colour);
      }
      break;
    }
    case Marks::Symbols: {
      const float box = kSymbolSize * h;
      const Row row = rowAlong(w, box, kSymbolPitch * box, kMostSymbols);
      if (row.count == 0) break;
      const float cell = w / static_cast<float>(row.count);
      for (int i = 0; i < row.count; ++i) {
        addSymbol(node, symbolFor(code), {cell * (static_cast<float>(i) + 0.5f), h * 0.5f}, {1.0f, 0.0f}, box,
                  colour);
      }
      break;
    }
    case Marks::None:
      break;
  }
}

void addSymbol(engine::DrawNode* node, int symbol, engine::Vec2 centre, engine::Vec2 along, float size,
               engine::Color4F colour) {
  const Vec2 x = along * size;
  drawSymbol(node, symbol, Frame{centre, x, Vec2{-x.y, x.x}}, colour);
}

void markBall(engine::Node* ball, int code, engine::Color3B base) {
  if (engine::Node* old = ball->getChildByTag(kBallMarkTag)) old->removeFromParent();
  const int symbol = symbolFor(code);
  if (!shown() || symbol < 0) return;
  const engine::Size size = ball->getContentSize();
  engine::DrawNode* mark = engine::DrawNode::create();
  addSymbol(mark, symbol, {size.width * 0.5f, size.height * 0.5f}, {1.0f, 0.0f}, kBallSymbolSize * size.width,
            markColour(base));
  mark->setTag(kBallMarkTag);
  ball->addChild(mark);
}

}  // namespace ColourPatterns
