#pragma once

#include <cstdint>

namespace engine {

struct Color4F;

/// An RGB colour with 8-bit channels.
struct Color3B {
  std::uint8_t r = 255, g = 255, b = 255;

  constexpr bool operator==(const Color3B&) const = default;
  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

/// An RGBA colour with 8-bit channels.
struct Color4B {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;

  constexpr Color4B() = default;
  constexpr Color4B(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
      : r(red), g(green), b(blue), a(alpha) {}
  constexpr Color4B(Color3B c, std::uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
  constexpr bool operator==(const Color4B&) const = default;
  [[nodiscard]] constexpr Color3B rgb() const { return {r, g, b}; }
};

/// An RGBA colour with channels in [0, 1].
struct Color4F {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  constexpr Color4F() = default;
  constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
  /// Each byte divided by 255; alpha 1.
  constexpr explicit Color4F(Color3B c)
      : r(static_cast<float>(c.r) / 255.0f),
        g(static_cast<float>(c.g) / 255.0f),
        b(static_cast<float>(c.b) / 255.0f),
        a(1.0f) {}
  /// Each byte divided by 255.
  constexpr explicit Color4F(Color4B c)
      : r(static_cast<float>(c.r) / 255.0f),
        g(static_cast<float>(c.g) / 255.0f),
        b(static_cast<float>(c.b) / 255.0f),
        a(static_cast<float>(c.a) / 255.0f) {}
  constexpr bool operator==(const Color4F&) const = default;
};

/// A channel in [0, 1] as a byte, rounded to nearest and clamped.
constexpr std::uint8_t toByte(float channel) {
  const float clamped = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
  return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}

constexpr Color4B toColor4B(Color4F c) {
  return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}
constexpr Color3B toColor3B(Color4F c) {
  return {toByte(c.r), toByte(c.g), toByte(c.b)};
}

}  // namespace engine
