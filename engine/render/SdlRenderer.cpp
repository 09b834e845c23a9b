/*
 * Turns node geometry into pixel-space vertices and collects them until the texture or clip
 * changes, then sends them to SDL in one call. Whatever alters SDL's state or reads its pixels
 * must call flush first, since collected vertices have not reached SDL yet and would be drawn
 * under the new state or be absent. The clip stack holds rectangles that are already intersected,
 * so its top entry alone decides what is visible. The viewport is refreshed once a frame and used
 * for all mapping in that frame.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "engine/render/Texture.h"

namespace engine {

namespace {

SDL_Color toSdl(Color4B c) {
  return SDL_Color{c.r, c.g, c.b, c.a};
}

int roundToInt(float value) {
  return static_cast<int>(std::lround(value));
}

/// Pixels; too small to move a pixel's coverage, large enough to be seen.
constexpr float kQuarterTurnNudge = 1.0f / 256.0f;

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) {
    std::fprintf(stderr, "render: no accelerated renderer (%s); using the software renderer\n",
                 SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    std::fprintf(stderr, "render: cannot create a renderer for the window: %s\n", SDL_GetError());
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot be used. The null surface marks a
  // window renderer from here on.
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "render: bad offscreen size %dx%d\n", width, height);
    return nullptr;
  }
  // RGB, not ARGB: blending into an alpha target lowers its alpha and the
  // screenshots would come out partly transparent.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "render: cannot create a %dx%d offscreen target: %s\n", width, height,
                 SDL_GetError());
    // The software renderer does not own its surface, so a failure after the surface was made must
    // free it here. SDL_FreeSurface accepts nullptr.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
  // Geometry without a texture blends by this draw mode, so fillRects has to restore it after
  // switching it off.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  refreshPixelSize();
}

SdlRenderer::~SdlRenderer() {
  // SDL_DestroyRenderer also frees the textures created with the renderer, so Texture is told
  // while they still exist. The surface goes last because an offscreen renderer draws into it.
  Texture::forgetRenderer(renderer_);
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void SdlRenderer::beginFrame(Color3B clearColor) {
  assert(clips_.empty() && "a clip was pushed and not popped in the last frame");
  // Geometry submitted after the last endFrame is dropped here, not carried into the new frame.
  batch_.clear();
  batchTexture_ = nullptr;
  refreshPixelSize();
  // The last frame's clip would cut the fill below if the viewport has moved or grown since.
  SDL_RenderSetClipRect(renderer_, nullptr);
  const Color3B bars = barColor(clearColor);
  SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
  // Clearing paints the whole target in the bar colour; the picture rectangle is then filled over
  // it.
  SDL_RenderClear(renderer_);
  const SDL_Rect picture{viewport_.getX(), viewport_.getY(), viewport_.getWidth(), viewport_.getHeight()};
  SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, 255);
  SDL_RenderFillRect(renderer_, &picture);
  applyClip();  // nothing is drawn on the bars beside the viewport
}

void SdlRenderer::endFrame() {
  flush();
  SDL_RenderPresent(renderer_);
}

void SdlRenderer::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                const AffineTransform& nodeToWorld) {
  assert(vertices.size() % 3 == 0);
  if (vertices.empty()) return;
  // An empty clip is not handed to SDL (see applyClip), so drawing has to stop here.
  if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
  SDL_Texture* handle = nullptr;
  if (texture != nullptr) {
    handle = texture->handleFor(renderer_);
    if (handle == nullptr) return;
  }
  if (handle != batchTexture_) {
    // flush draws with batchTexture_, so the old batch must go out before the member changes.
    flush();
    batchTexture_ = handle;
  }
  const float scale = viewport_.getScale();
  const Vec2 origin = viewport_.toPixels(Vec2{});
  // Scales and flips y. With scale 2 and the design origin at pixel (0, 1080), the point (10, 20)
  // lands on (20, 1040).
  const AffineTransform worldToPixels{scale, 0.0f, 0.0f, -scale, origin.x, origin.y};
  const AffineTransform toPixels = worldToPixels * nodeToWorld;
  const std::size_t first = batch_.size();
  for (const Vertex& v : vertices) {
    const Vec2 p = toPixels.apply(v.position);
    batch_.push_back(
        SDL_Vertex{SDL_FPoint{p.x, p.y}, toSdl(v.color), SDL_FPoint{v.texCoord.x, v.texCoord.y}});
  }
  // SDL's software renderer draws two triangles that form an upright
  // rectangle as a copy of the texture rectangle between two opposite
  // corners, which loses a quarter turn. When the node's x axis runs up or
  // down the screen, a nudge of a 256th of a pixel keeps its quads triangles.
  if (handle != nullptr && std::abs(toPixels.a) < std::abs(toPixels.b)) {
    // Starting at first leaves vertices of earlier calls alone. Only the first vertex of each
    // triangle moves; in a makeQuad quad that is the same lower-left corner twice, so its two
    // triangles still meet.
    for (std::size_t i = first; i < batch_.size(); i += 3) batch_[i].position.x += kQuarterTurnNudge;
  }
}

void SdlRenderer::pushClip(const Rect& worldRect) {
  // The collected geometry belongs to the clip that was in force when it was submitted.
  flush();
  const ClipRect clip = toPixels(worldRect);
  const ClipRect outer = clips_.empty() ? viewportClip() : clips_.back();
  const int x0 = std::max(clip.x, outer.x);
  const int y0 = std::max(clip.y, outer.y);
  const int x1 = std::min(clip.x + clip.w, outer.x + outer.w);
  const int y1 = std::min(clip.y + clip.h, outer.y + outer.h);
  // With an outer range of 0 to 100, a clip from 80 to 130 becomes x 80, width 20. One starting at
  // 120 gets width -20, which counts as empty, and clips pushed inside it stay empty too.
  clips_.push_back(ClipRect{x0, y0, x1 - x0, y1 - y0});
  applyClip();
}

void SdlRenderer::popClip() {
  assert(!clips_.empty() && "popClip without pushClip");
  flush();
  clips_.pop_back();
  applyClip();
}

void SdlRenderer::fillRects(std::span<const Rect> worldRects, Color3B color) {
  if (worldRects.empty() || (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0))) return;
  // Earlier geometry must reach SDL first, or it would be drawn over these rectangles.
  flush();
  std::vector<SDL_Rect> rects;
  rects.reserve(worldRects.size());
  for (const Rect& worldRect : worldRects) {
    const ClipRect r = toPixels(worldRect);
    if (r.w > 0 && r.h > 0) rects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
  SDL_RenderFillRects(renderer_, rects.data(), static_cast<int>(rects.size()));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ++drawCalls_;
}

Size SdlRenderer::getPixelSize() const {
  return Size{static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)};
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
  flush();
  SDL_Surface* pixels = surface_ != nullptr ? surface_ : readWindowPixels();
  const bool written = pixels != nullptr && IMG_SavePNG(pixels, path.c_str()) == 0;
  if (!written)
    std::fprintf(stderr, "render: cannot write screenshot '%s': %s\n", path.c_str(), SDL_GetError());
  // Only the copy read from a window is freed; the offscreen surface belongs to this object. If
  // reading a window failed, both pointers are null and nothing is freed.
  if (pixels != surface_) SDL_FreeSurface(pixels);
  return written;
}

void SdlRenderer::flush() {
  if (batch_.empty()) return;
  // Without an index list SDL takes the vertices in threes, which is the layout drawTriangles
  // collects.
  SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
  ++drawCalls_;
  batch_.clear();
}

void SdlRenderer::applyClip() {
  const ClipRect clip = clips_.empty() ? viewportClip() : clips_.back();
  // SDL keeps the previous rectangle. While an empty clip tops the stack, drawTriangles and
  // fillRects return early, so nothing gets drawn through it.
  if (clip.w <= 0 || clip.h <= 0) return;  // nothing is drawn meanwhile
  const SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
  SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderer::refreshPixelSize() {
  if (SDL_GetRendererOutputSize(renderer_, &pixelWidth_, &pixelHeight_) != 0) {
    pixelWidth_ = surface_ != nullptr ? surface_->w : 0;
    pixelHeight_ = surface_ != nullptr ? surface_->h : 0;
  }
  // getViewport reads the pixel size through getPixelSize, so both members must be set before this
  // call.
  viewport_ = getViewport();
}

// Rounds edges rather than sizes, so rectangles that share an edge leave no gap or overlap. Pixel
// edges 10.4 and 20.6 become 10 and 21, width 11, and a neighbour starting at 20.6 begins at 21.
// The top row comes from maxY because y flips.
SdlRenderer::ClipRect SdlRenderer::toPixels(const Rect& worldRect) const {
  const Vec2 topLeft = viewport_.toPixels(Vec2{worldRect.minX(), worldRect.maxY()});
  const Vec2 bottomRight = viewport_.toPixels(Vec2{worldRect.maxX(), worldRect.minY()});
  const int x0 = roundToInt(topLeft.x);
  const int x1 = roundToInt(bottomRight.x);
  const int y0 = roundToInt(topLeft.y);
  const int y1 = roundToInt(bottomRight.y);
  return ClipRect{x0, y0, x1 - x0, y1 - y0};
}

SdlRenderer::ClipRect SdlRenderer::viewportClip() const {
  return ClipRect{viewport_.getX(), viewport_.getY(), viewport_.getWidth(), viewport_.getHeight()};
}

// The caller owns the returned surface. On failure nothing is left allocated and the result is
// nullptr.
SDL_Surface* SdlRenderer::readWindowPixels() const {
  SDL_Surface* pixels =
      SDL_CreateRGBSurfaceWithFormat(0, pixelWidth_, pixelHeight_, 32, SDL_PIXELFORMAT_RGB888);
  if (pixels == nullptr) return nullptr;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels->pixels, pixels->pitch) != 0) {
    SDL_FreeSurface(pixels);
    return nullptr;
  }
  return pixels;
}

}  // namespace engine
