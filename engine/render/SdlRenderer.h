#pragma once

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

/// The renderer on SDL_Renderer, drawing everything with SDL_RenderGeometry.
///
/// Consecutive geometry of one texture and one clip rectangle is collected and
/// sent as one SDL_RenderGeometry call; a change of texture or clip, a
/// screenshot and the end of the frame send it.
class SdlRenderer final : public Renderer {
public:
  /// Draws into `window` (not owned; it must outlive the renderer):
  /// accelerated with vsync, falling back to SDL's software renderer. nullptr,
  /// with one "render:" message, when neither can be made.
  static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
  /// Draws into an RGB surface of `width` x `height` pixels with SDL's
  /// software renderer: needs no display and no video driver. nullptr, with
  /// one "render:" message, when the sizes are not positive or memory runs out.
  static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void beginFrame(Color3B clearColor) override;
  void endFrame() override;
  void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                     const AffineTransform& nodeToWorld) override;
  void pushClip(const Rect& worldRect) override;
  void popClip() override;
  /// One SDL_RenderFillRects without blending.
  void fillRects(std::span<const Rect> worldRects, Color3B color) override;

  [[nodiscard]] Size getPixelSize() const override;
  [[nodiscard]] bool saveScreenshot(const std::string& path) override;
  [[nodiscard]] std::uint64_t getDrawCallCount() const override { return drawCalls_; }

  /// The offscreen target (nullptr for a window): pixels of the last frame.
  [[nodiscard]] SDL_Surface* getSurface() const { return surface_; }
  /// The SDL renderer underneath, owned by this object.
  [[nodiscard]] SDL_Renderer* getSdlRenderer() const { return renderer_; }

private:
  struct ClipRect {
    int x, y, w, h;  // pixels, y down
  };

  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
  /// Sends the collected geometry to SDL.
  void flush();
  void applyClip();
  void refreshPixelSize();
  [[nodiscard]] ClipRect toPixels(const Rect& worldRect) const;
  [[nodiscard]] ClipRect viewportClip() const;
  [[nodiscard]] SDL_Surface* readWindowPixels() const;

  SDL_Renderer* renderer_;  // owned
  SDL_Surface* surface_;    // owned; nullptr for a window
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  Viewport viewport_;                    // of the frame in progress (refreshed by beginFrame)
  std::vector<ClipRect> clips_;          // each entry intersected with the one below and the viewport
  SDL_Texture* batchTexture_ = nullptr;  // texture of the collected geometry
  std::vector<SDL_Vertex> batch_;        // collected geometry, pixel space
  std::uint64_t drawCalls_ = 0;
};

}  // namespace engine
