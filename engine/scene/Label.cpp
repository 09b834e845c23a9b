/*
 * Sets text with SDL_ttf in two stages. Measuring uses the font at its point size and fixes the
 * content size as soon as the text or width limit changes. The textures are made later, in the
 * first draw that finds them missing or made for another pixel scale. Setters therefore just drop
 * the textures, and measure again where the layout is affected. Glyphs are rendered in white and
 * coloured through the vertices, so changes of tint or opacity need no new texture.
 */
#include "engine/scene/Label.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

struct TextExtent {
  int width = 0;
  int height = 0;
};

/// The widest line and the height of `lines` set in `font`.
TextExtent measureLines(TTF_Font* font, const std::vector<std::string>& lines) {
  TextExtent extent;
  for (const std::string& line : lines) {
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) extent.width = std::max(extent.width, w);
  }
  // The first line counts with its full height and each further one adds a line skip: height 20
  // and skip 22 make 64 for three lines. `lines` must not be empty, or the subtraction wraps
  // around.
  extent.height = TTF_FontHeight(font) + TTF_FontLineSkip(font) * static_cast<int>(lines.size() - 1);
  return extent;
}

/// `lines` in white on transparent white, each centred as `plain` sets them,
/// or nullptr when no line has anything to show. `glyphs` draws them: `plain`
/// itself, or its outlining twin whose glyphs reach `pad` pixels further on
/// every side (the canvas grows by `pad` all round).
SDL_Surface* renderLines(TTF_Font* plain, TTF_Font* glyphs, int pad, const std::vector<std::string>& lines) {
  const TextExtent extent = measureLines(plain, lines);
  if (extent.width <= 0 || extent.height <= 0) return nullptr;
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, extent.width + 2 * pad, extent.height + 2 * pad, 32,
                                                       SDL_PIXELFORMAT_RGBA32);
  if (canvas == nullptr) return nullptr;
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
  const int lineSkip = TTF_FontLineSkip(plain);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // An empty line draws nothing but still takes up its row, as rows are placed by index.
    if (lines[i].empty()) continue;
    int lineWidth = 0;
    int lineHeight = 0;
    if (TTF_SizeUTF8(plain, lines[i].c_str(), &lineWidth, &lineHeight) != 0) continue;
    SDL_Surface* line = TTF_RenderUTF8_Blended(glyphs, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
    if (line == nullptr) continue;
    // Copies the glyphs' alpha to the canvas as it is, instead of blending it with what is there.
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
    // No `pad` is added, because outlined glyphs bring their own margin. With an extent of 100, a
    // line of 60 and a pad of 2, x is 20, which centres the 64 pixel wide outlined line in the
    // canvas of 104.
    SDL_Rect at{(extent.width - lineWidth) / 2, static_cast<int>(i) * lineSkip, line->w, line->h};
    SDL_BlitSurface(line, nullptr, canvas, &at);
    SDL_FreeSurface(line);
  }
  return canvas;
}

/// `area` moved so that its top-left corner lands on a whole pixel when
/// `nodeToWorld` only translates: text textures then map texel to pixel.
Rect snapToPixels(Rect area, const AffineTransform& nodeToWorld, float pixelsPerPoint) {
  if (nodeToWorld.a != 1.0f || nodeToWorld.d != 1.0f || nodeToWorld.b != 0.0f || nodeToWorld.c != 0.0f) {
    return area;
  }
  // The top edge is maxY because y points up. At 2 pixels per point a corner at x = 10.3 lies at
  // pixel 20.6, is rounded to 21 and moves the area by 0.2 points.
  const Vec2 corner = nodeToWorld.apply(Vec2{area.minX(), area.maxY()}) * pixelsPerPoint;
  const Vec2 snapped{std::round(corner.x), std::round(corner.y)};
  area.origin += (snapped - corner) / pixelsPerPoint;
  return area;
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float pointSize) {
  // The size is cut to a whole number, so 24.9 becomes 24.
  return createAutoreleased<Label>(text, fontFile, static_cast<int>(pointSize));
}

Label::Label(std::string text, std::string fontFile, int pointSize)
    : text_(std::move(text)), fontFile_(std::move(fontFile)), pointSize_(pointSize) {}

bool Label::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2{0.5f, 0.5f});
  // Gives the label its content size before the first draw, so it can be laid out at once.
  measure();
  return true;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  invalidateTextures();
  measure();
}

void Label::setMaxWidth(float width) {
  maxWidth_ = width > 0.0f ? width : 0.0f;
  // The width limit changes the fit scale, and with it the pixel size the glyphs are rendered at.
  invalidateTextures();
  measure();
}

void Label::setOutline(Color3B color, float widthPoints) {
  const float width = widthPoints > 0.0f ? widthPoints : 0.0f;
  // Without an outline before or after, a different colour changes nothing visible. The outline is
  // not part of the content size, so no new measuring follows below.
  if (width == outlineWidth_ && (width == 0.0f || color == outlineColor_)) return;
  outlineColor_ = color;
  outlineWidth_ = width;
  invalidateTextures();
}

void Label::invalidateTextures() {
  texture_.reset();
  outlineTexture_.reset();
  // Zero matches no scale that `draw` accepts, so the next draw rasterizes again.
  rasterScale_ = 0.0f;
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  const float scale = renderer.getPixelsPerPoint();
  if (scale <= 0.0f) return;
  if (rasterScale_ != scale) rasterize(scale);
  if (!texture_) return;
  // The text at its raster size, shrunk further where whole pixel sizes left
  // it wider than the content, and centred on the content.
  Size size = texture_->getContentSize() * (1.0f / scale);
  const Size content = getContentSize();
  // Shrinks but does not enlarge: a texture of 204 pixels at scale 2 is 102 points wide, so
  // content of 100 gives a factor of about 0.98.
  const float squeeze = size.width > content.width && size.width > 0.0f ? content.width / size.width : 1.0f;
  size = size * squeeze;
  const Rect area{Vec2{(content.width - size.width) * 0.5f, (content.height - size.height) * 0.5f}, size};
  const std::uint8_t opacity = getDisplayedOpacity();
  if (outlineTexture_) {
    // Turns the margin back into points and squeezes it like the text, so that the outline stays
    // lined up with the glyphs.
    const float pad = static_cast<float>(outlinePixels_) / scale * squeeze;
    const Rect outer{area.origin - Vec2{pad, pad}, Size{size.width + 2.0f * pad, size.height + 2.0f * pad}};
    // White stands in for the displayed colour, so the node's tint leaves the outline's colour
    // alone, while the text's alpha and the opacity still fade it.
    const Color4B outline = modulate(Color4B(outlineColor_, textColor_.a), Color3B::white(), opacity);
    const auto quad =
        makeQuad(snapToPixels(outer, nodeToWorld, scale), TexRect{0.0f, 0.0f, 1.0f, 1.0f}, outline);
    renderer.drawTriangles(outlineTexture_.get(), quad, nodeToWorld);
  }
  const Color4B color = modulate(textColor_, getDisplayedColor(), opacity);
  const auto quad = makeQuad(snapToPixels(area, nodeToWorld, scale), TexRect{0.0f, 0.0f, 1.0f, 1.0f}, color);
  renderer.drawTriangles(texture_.get(), quad, nodeToWorld);
}

void Label::measure() {
  TTF_Font* font = FontCache::instance().getFont(fontFile_, pointSize_);
  if (font == nullptr) {
    textSize_ = Size{};
    // Without a font the label has zero size and no leftover scale from an earlier text.
    fitScale_ = 1.0f;
    setContentSize(Size{});
    return;
  }
  const TextExtent extent = measureLines(font, lines());
  textSize_ = Size{static_cast<float>(extent.width), static_cast<float>(extent.height)};
  // Text 300 wide with a limit of 200 gets the factor 2/3, which shrinks the height as well. Lines
  // are not wrapped.
  fitScale_ = maxWidth_ > 0.0f && textSize_.width > maxWidth_ ? maxWidth_ / textSize_.width : 1.0f;
  setContentSize(textSize_ * fitScale_);
}

void Label::rasterize(float pixelsPerPoint) {
  invalidateTextures();
  // Recorded before anything can fail, so a font that does not load is not requested again on each
  // draw.
  rasterScale_ = pixelsPerPoint;
  const int pixelSize =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(pointSize_) * fitScale_ * pixelsPerPoint)));
  TTF_Font* font = FontCache::instance().getFont(fontFile_, pixelSize);
  if (font == nullptr) return;
  texture_ = Texture::createFromSurface(renderLines(font, font, 0, lines()));
  if (outlineWidth_ <= 0.0f) return;
  // At least one pixel, so a thin outline does not round away to nothing.
  outlinePixels_ = std::max(1, static_cast<int>(std::lround(outlineWidth_ * fitScale_ * pixelsPerPoint)));
  if (TTF_Font* outlined = FontCache::instance().getFont(fontFile_, pixelSize, outlinePixels_)) {
    outlineTexture_ = Texture::createFromSurface(renderLines(font, outlined, outlinePixels_, lines()));
  }
}

// Splits at each newline and keeps empty pieces: "a\n\nb" gives three lines, and an empty text
// gives one empty line, so the result has at least one element.
std::vector<std::string> Label::lines() const {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text_.find('\n', start);
    result.push_back(text_.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return result;
    start = end + 1;
  }
}

}  // namespace engine
