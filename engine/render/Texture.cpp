#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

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

/// Gives each fully transparent texel the mean colour of its visible
/// neighbours (alpha stays 0), so linear filtering across an edge blends
/// towards the edge's own colour instead of black.
void bleedColorIntoTransparentTexels(SDL_Surface* surface) {
  const int w = surface->w;
  const int h = surface->h;
  std::vector<std::uint8_t> source(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    std::memcpy(&source[static_cast<std::size_t>(y * w) * 4], texelAt(surface, 0, y),
                static_cast<std::size_t>(w) * 4);
  }
  const auto sourceAt = [&](int x, int y) { return &source[static_cast<std::size_t>(y * w + x) * 4]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (sourceAt(x, y)[3] != 0) continue;
      std::array<int, 3> sum{};
      int count = 0;
      for (int ny = y - 1; ny <= y + 1; ++ny) {
        for (int nx = x - 1; nx <= x + 1; ++nx) {
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || sourceAt(nx, ny)[3] == 0) continue;
          for (std::size_t c = 0; c < 3; ++c) sum[c] += sourceAt(nx, ny)[c];
          ++count;
        }
      }
      if (count == 0) continue;
      std::uint8_t* texel = texelAt(surface, x, y);
      for (std::size_t c = 0; c < 3; ++c) texel[c] = static_cast<std::uint8_t>(sum[c] / count);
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

Texture* Texture::createFromFile(const std::string& fullPath) {
  SDL_Surface* loaded = IMG_Load(fullPath.c_str());
  if (loaded == nullptr) {
    std::fprintf(stderr, "render: cannot load image '%s': %s\n", fullPath.c_str(), IMG_GetError());
    return nullptr;
  }
  return createFromSurface(loaded);
}

Texture* Texture::createFromSurface(SDL_Surface* surface) {
  if (surface == nullptr) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (rgba == nullptr) {
    std::fprintf(stderr, "render: cannot convert image: %s\n", SDL_GetError());
    return nullptr;
  }
  bleedColorIntoTransparentTexels(rgba);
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
