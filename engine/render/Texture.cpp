#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

PixelFormat defaultAlphaPixelFormat = PixelFormat::RGBA8888;

/// Every texture alive, so a dying renderer can take its uploads back. Never
/// destroyed: textures held by the caches die during static destruction too.
std::unordered_set<const Texture*>& liveTextures() {
  static auto* const textures = new std::unordered_set<const Texture*>();
  return *textures;
}

/// Bytes of one RGBA32 texel: r, g, b, a in memory order.
std::uint8_t* texelAt(SDL_Surface* surface, int x, int y) {
  return static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch +
         static_cast<std::ptrdiff_t>(x) * 4;
}

/// Gives transparent texel (x, y) the mean colour of the visible texels
/// among its eight neighbours; there is at least one.
void bleedTexel(SDL_Surface* surface, int x, int y) {
  std::array<int, 3> sum{};
  int count = 0;
  for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, surface->h - 1); ++ny) {
    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, surface->w - 1); ++nx) {
      const std::uint8_t* neighbour = texelAt(surface, nx, ny);
      if (neighbour[3] == 0) continue;
      for (std::size_t c = 0; c < 3; ++c) sum[c] += neighbour[c];
      ++count;
    }
  }
  std::uint8_t* texel = texelAt(surface, x, y);
  for (std::size_t c = 0; c < 3; ++c) texel[c] = static_cast<std::uint8_t>(sum[c] / count);
}

/// Gives each fully transparent texel the mean colour of its visible
/// neighbours (alpha stays 0), so linear filtering across an edge blends
/// towards the edge's own colour instead of black.
///
/// Only texels next to a visible one change, and only visible texels are
/// read for colour, so the pass works in place. It finds those edge texels
/// from a mask of visible texels: rows with nothing visible near them are
/// skipped whole, the others are scanned eight texels at a time.
void bleedColorIntoTransparentTexels(SDL_Surface* surface) {
  const int w = surface->w;
  const int h = surface->h;
  const auto width = static_cast<std::size_t>(w);
  // visible[(y + 1) * (w + 2) + x + 1]: texel (x, y) has alpha; a border of
  // empty texels all round spares the scan its edge cases.
  const std::size_t stride = width + 2;
  std::vector<std::uint8_t> visible(stride * (static_cast<std::size_t>(h) + 2), 0);
  std::vector<std::uint8_t> rowHasVisible(static_cast<std::size_t>(h) + 2, 0);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* texel = texelAt(surface, 0, y);
    std::uint8_t* mask = &visible[(static_cast<std::size_t>(y) + 1) * stride + 1];
    std::uint8_t any = 0;
    for (std::size_t x = 0; x < width; ++x) {
      mask[x] = texel[x * 4 + 3] != 0 ? 1 : 0;
      any |= mask[x];
    }
    rowHasVisible[static_cast<std::size_t>(y) + 1] = any;
  }
  std::vector<std::uint8_t> nearColumn(stride, 0);  // a visible texel in the row above, this one or below
  std::vector<std::uint8_t> edge(width + 8, 0);  // transparent with a visible neighbour; padded for the skip
  for (int y = 0; y < h; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) + 1;
    if ((rowHasVisible[row - 1] | rowHasVisible[row] | rowHasVisible[row + 1]) == 0) continue;
    const std::uint8_t* above = &visible[(row - 1) * stride];
    const std::uint8_t* here = &visible[row * stride];
    const std::uint8_t* below = &visible[(row + 1) * stride];
    for (std::size_t i = 0; i < stride; ++i) nearColumn[i] = above[i] | here[i] | below[i];
    for (std::size_t x = 0; x < width; ++x) {
      edge[x] = static_cast<std::uint8_t>((nearColumn[x] | nearColumn[x + 1] | nearColumn[x + 2]) &
                                          (here[x + 1] ^ 1));
    }
    for (std::size_t x = 0; x < width;) {
      std::uint64_t eight = 0;  // eight texels at once: most of a sheet is no edge
      std::memcpy(&eight, &edge[x], sizeof eight);
      if (eight == 0) {
        x += sizeof eight;
        continue;
      }
      if (edge[x] != 0) bleedTexel(surface, static_cast<int>(x), y);
      ++x;
    }
  }
}

/// Keeps 4 bits of each channel, as an RGBA4444 texture would.
void quantizeTo4444(SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    std::uint8_t* row = texelAt(surface, 0, y);
    for (int i = 0; i < surface->w * 4; ++i) row[i] = static_cast<std::uint8_t>((row[i] >> 4) * 17);
  }
}

SDL_ScaleMode sdlScaleMode(TextureFilter filter) {
  return filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
}

}  // namespace

Texture* Texture::createFromFile(const std::string& fullPath, EdgeBleed bleed) {
  SDL_Surface* loaded = IMG_Load(fullPath.c_str());
  if (loaded == nullptr) {
    std::fprintf(stderr, "render: cannot load image '%s': %s\n", fullPath.c_str(), IMG_GetError());
    return nullptr;
  }
  return createFromSurface(loaded, bleed);
}

Texture* Texture::createFromSurface(SDL_Surface* surface, EdgeBleed bleed) {
  if (surface == nullptr) return nullptr;
  SDL_Surface* rgba = surface;
  // A decoded PNG usually is RGBA32 already: then it is kept as it is, unless
  // its pixels are not its own or a colour key would still have to become alpha.
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32 || (surface->flags & SDL_PREALLOC) != 0 ||
      SDL_HasColorKey(surface) == SDL_TRUE || SDL_MUSTLOCK(surface)) {
    rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
  }
  if (rgba == nullptr) {
    std::fprintf(stderr, "render: cannot convert image: %s\n", SDL_GetError());
    return nullptr;
  }
  if (bleed == EdgeBleed::Needed) bleedColorIntoTransparentTexels(rgba);
  if (defaultAlphaPixelFormat == PixelFormat::RGBA4444) quantizeTo4444(rgba);
  auto* texture = new Texture(rgba, defaultAlphaPixelFormat);
  texture->autorelease();
  return texture;
}

Texture::Texture(SDL_Surface* pixels, PixelFormat format)
    : pixels_(pixels), width_(pixels->w), height_(pixels->h), format_(format) {
  liveTextures().insert(this);
}

Texture::~Texture() {
  liveTextures().erase(this);
  releaseHandle();
  SDL_FreeSurface(pixels_);
}

Size Texture::getContentSize() const {
  return Size{static_cast<float>(width_), static_cast<float>(height_)};
}

Color4B Texture::getPixel(int x, int y) const {
  assert(x >= 0 && y >= 0 && x < width_ && y < height_);
  const std::uint8_t* texel = texelAt(pixels_, x, y);
  return Color4B{texel[0], texel[1], texel[2], texel[3]};
}

void Texture::setFilter(TextureFilter filter) {
  filter_ = filter;
  if (handle_ != nullptr) SDL_SetTextureScaleMode(handle_, sdlScaleMode(filter));
}

void Texture::setDefaultAlphaPixelFormat(PixelFormat format) {
  defaultAlphaPixelFormat = format;
}

PixelFormat Texture::getDefaultAlphaPixelFormat() {
  return defaultAlphaPixelFormat;
}

SDL_Texture* Texture::handleFor(SDL_Renderer* renderer) const {
  if (handleRenderer_ == renderer && handle_ != nullptr) return handle_;
  releaseHandle();
  handle_ = SDL_CreateTextureFromSurface(renderer, pixels_);
  if (handle_ == nullptr) {
    std::fprintf(stderr, "render: cannot upload a %dx%d texture: %s\n", width_, height_, SDL_GetError());
    return nullptr;
  }
  handleRenderer_ = renderer;
  SDL_SetTextureBlendMode(handle_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(handle_, sdlScaleMode(filter_));
  return handle_;
}

void Texture::forgetRenderer(SDL_Renderer* renderer) {
  for (const Texture* texture : liveTextures()) {
    if (texture->handleRenderer_ == renderer) texture->releaseHandle();
  }
}

void Texture::releaseHandle() const {
  if (handle_ != nullptr) SDL_DestroyTexture(handle_);
  handle_ = nullptr;
  handleRenderer_ = nullptr;
}

}  // namespace engine
