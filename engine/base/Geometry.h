#pragma once

#include <cmath>
#include <numbers>

namespace engine {

/// Radians in one degree: degrees x kRadiansPerDegree<T> are radians (T float or double).
template <class T>
inline constexpr T kRadiansPerDegree = std::numbers::pi_v<T> / static_cast<T>(180);

/// A point or vector in design points (origin bottom-left, y up) unless a
/// function says otherwise.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  [[nodiscard]] constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  [[nodiscard]] constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
  [[nodiscard]] float length() const { return std::hypot(x, y); }
  [[nodiscard]] float distance(Vec2 o) const { return (*this - o).length(); }
  /// The unit vector in this direction; (0, 0) stays (0, 0).
  [[nodiscard]] Vec2 normalized() const {
    const float l = length();
    return l > 0.0f ? Vec2{x / l, y / l} : Vec2{};
  }
  /// The angle in radians counter-clockwise from +x, in (-pi, pi].
  [[nodiscard]] float angle() const { return std::atan2(y, x); }
};

constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

/// A width and height in design points.
struct Size {
  float width = 0.0f;
  float height = 0.0f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr bool operator==(const Size&) const = default;
};

/// An upright rectangle: origin is its lower-left corner.
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr bool operator==(const Rect&) const = default;

  [[nodiscard]] constexpr float minX() const { return origin.x; }
  [[nodiscard]] constexpr float maxX() const { return origin.x + size.width; }
  [[nodiscard]] constexpr float minY() const { return origin.y; }
  [[nodiscard]] constexpr float maxY() const { return origin.y + size.height; }
  [[nodiscard]] constexpr float midX() const { return origin.x + size.width * 0.5f; }
  [[nodiscard]] constexpr float midY() const { return origin.y + size.height * 0.5f; }
  /// Inclusive on all four edges.
  [[nodiscard]] constexpr bool containsPoint(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  [[nodiscard]] constexpr bool intersects(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
  }
};

}  // namespace engine
