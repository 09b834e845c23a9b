#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

/// How a texture is sampled when drawn larger or smaller than its pixels.
enum class TextureFilter { Linear, Nearest };

/// The pixel format new textures with alpha are kept in.
enum class PixelFormat { RGBA8888, RGBA4444 };

/// Whether a new texture still needs the colour bleed of its transparent
/// texels (see Texture), or its maker did it already.
enum class EdgeBleed { Needed, AlreadyDone };

/// An image in memory, uploaded to each renderer that draws it on first use.
///
/// Texture pixels are design points: a 100-pixel image is 100 points wide.
/// Fully transparent texels next to visible ones take the mean colour of their
/// visible neighbours when the texture is made (unless its maker did that
/// already: EdgeBleed::AlreadyDone), so filtering never pulls a foreign
/// colour into an edge.
class Texture : public Ref {
public:
  /// Loads the PNG (or any SDL_image format) at `fullPath`. nullptr, with one
  /// "render:" message, when it cannot be read. Autoreleased.
  static Texture* createFromFile(const std::string& fullPath, EdgeBleed bleed = EdgeBleed::Needed);
  /// Takes ownership of `surface` (any format; converted). nullptr when it is
  /// null or cannot be converted. Autoreleased.
  static Texture* createFromSurface(SDL_Surface* surface, EdgeBleed bleed = EdgeBleed::Needed);

  [[nodiscard]] int getPixelsWide() const { return width_; }
  [[nodiscard]] int getPixelsHigh() const { return height_; }
  /// The size in design points (equal to the size in pixels).
  [[nodiscard]] Size getContentSize() const;
  /// The texel at (x, y), y = 0 the top row. Asserts that it lies inside.
  [[nodiscard]] Color4B getPixel(int x, int y) const;

  /// Default Linear.
  void setFilter(TextureFilter filter);
  [[nodiscard]] TextureFilter getFilter() const { return filter_; }

  /// The format textures made from now on are kept in. Default RGBA8888.
  static void setDefaultAlphaPixelFormat(PixelFormat format);
  [[nodiscard]] static PixelFormat getDefaultAlphaPixelFormat();
  [[nodiscard]] PixelFormat getPixelFormat() const { return format_; }

  // --- for the SDL renderer --------------------------------------------------
  /// This texture on `renderer`, uploaded on first use; nullptr (one message)
  /// when the upload fails.
  [[nodiscard]] SDL_Texture* handleFor(SDL_Renderer* renderer) const;
  /// Drops every upload to `renderer`; it calls this before it is destroyed.
  static void forgetRenderer(SDL_Renderer* renderer);

  ~Texture() override;

private:
  Texture(SDL_Surface* pixels, PixelFormat format);
  void releaseHandle() const;

  SDL_Surface* pixels_;  // owned; kept for later uploads
  int width_;
  int height_;
  PixelFormat format_;
  TextureFilter filter_ = TextureFilter::Linear;
  mutable SDL_Texture* handle_ = nullptr;  // owned by handleRenderer_
  mutable SDL_Renderer* handleRenderer_ = nullptr;
};

}  // namespace engine
