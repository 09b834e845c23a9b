#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Viewport.h"

namespace engine {

class Texture;

/// The design width in points: it fills the screen's pixel width.
inline constexpr float kDesignWidth = 960.0f;

/// One corner of a triangle as a node hands it to the renderer.
struct Vertex {
  Vec2 position;  // design points in the node's own space
  Color4B color;  // straight (not premultiplied) alpha; multiplies the texel
  Vec2 texCoord;  // [0, 1] across the texture, v = 0 at the image's top row
};

/// A rectangle of a texture in texture coordinates, (u0, v0) its top-left.
struct TexRect {
  float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
};

/// Where the scene graph draws: a window or an offscreen surface.
///
/// The design area (`getDesignSize`) is drawn into the viewport, the largest
/// rectangle of its aspect centred in the target; design points map to pixels
/// by `getPixelsPerPoint()`, with y flipped (design y goes up, pixel rows go
/// down). Outside the viewport the target keeps the clear colour: nothing is
/// drawn there. Geometry is drawn in
/// the order it is submitted; consecutive geometry of one texture and clip is
/// one batch.
///
/// Alpha is straight: a vertex colour (r, g, b, a) multiplies the texel and the
/// result is blended as src x a + dst x (1 - a). Textures carry the colour of
/// their nearest visible texel in fully transparent texels and text is
/// rasterised white, so filtered edges of tinted sprites and of text pick up no
/// dark fringe on any background.
///
/// A frame is `beginFrame`, then any drawing, then `endFrame`.
class Renderer {
public:
  virtual ~Renderer() = default;

  // --- frame -----------------------------------------------------------------
  /// Starts a frame: fills the viewport with `clearColor` (its alpha is
  /// ignored) and the bars beside it with `barColor(clearColor)`, and picks
  /// up a changed target size.
  virtual void beginFrame(Color3B clearColor) = 0;

  /// The colour of the bars beside the viewport: the clear colour at 85 %, so
  /// that the picture reads as the screen and a shape cut at its edge reads as
  /// leaving it, on light backgrounds and dark ones alike.
  [[nodiscard]] static constexpr Color3B barColor(Color3B clearColor) {
    auto shade = [](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * 85 / 100); };
    return Color3B{shade(clearColor.r), shade(clearColor.g), shade(clearColor.b)};
  }
  /// Draws what is still batched and shows the frame (a window presents it).
  virtual void endFrame() = 0;

  // --- drawing ---------------------------------------------------------------
  /// Draws a triangle list (every three vertices one triangle), mapped by
  /// `nodeToWorld` into design points of the screen. `texture` nullptr draws
  /// the vertex colours alone. The vertices are copied.
  virtual void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             const AffineTransform& nodeToWorld) = 0;
  /// Clips later drawing to `worldRect` (design points) intersected with the
  /// clip already in force, until the matching `popClip`. Pushes must be
  /// popped within the frame.
  virtual void pushClip(const Rect& worldRect) = 0;
  virtual void popClip() = 0;
  /// Covers the whole screen with `color` at `opacity` (0 to 255): the fade
  /// transition's overlay.
  void drawScreenOverlay(Color3B color, std::uint8_t opacity);
  /// Paints `worldRects` (design points of the screen, edges rounded to whole
  /// pixels) with `color`, opaque: what lies below is replaced, not blended.
  /// The clip in force applies. The base sends two triangles a rectangle;
  /// a renderer with a faster way to fill overrides it.
  virtual void fillRects(std::span<const Rect> worldRects, Color3B color);

  // --- target ----------------------------------------------------------------
  /// The target's size in pixels (a window's drawable size on high-DPI screens).
  [[nodiscard]] virtual Size getPixelSize() const = 0;
  /// Sets the design area in points that frames show (the director's visible
  /// size); a size without area returns to the default: 960 wide and as high
  /// as the target's aspect gives, so that the viewport is the whole target.
  void setDesignSize(Size points) { designSize_ = points; }
  /// The design area in points (see `setDesignSize`).
  [[nodiscard]] Size getDesignSize() const;
  /// Where the design area shows on the target, for the target's size now.
  [[nodiscard]] Viewport getViewport() const;
  /// Pixels per design point: the viewport's scale.
  [[nodiscard]] float getPixelsPerPoint() const;
  /// Writes what has been drawn so far this frame (offscreen: also the last
  /// finished frame) as a PNG. A window's contents are read back before
  /// `endFrame`. False, with one "render:" message, when it cannot be written.
  [[nodiscard]] virtual bool saveScreenshot(const std::string& path) = 0;
  /// How many draw calls went to the device since creation (statistics and tests).
  [[nodiscard]] virtual std::uint64_t getDrawCallCount() const = 0;

private:
  Size designSize_;  // points; no area = the default of `setDesignSize`
};

/// The two triangles of `area` (lower-left origin, node space) with texture
/// rectangle `uv` and one colour.
[[nodiscard]] std::array<Vertex, 6> makeQuad(const Rect& area, const TexRect& uv, Color4B color);

/// `base` multiplied channel by channel by `color` and its alpha by `opacity`:
/// the colour a node's vertex reaches the screen with.
[[nodiscard]] Color4B modulate(Color4B base, Color3B color, std::uint8_t opacity);

}  // namespace engine
