// One frame of a busy game screen drawn through the engine (scene graph,
// transforms, batching) beside a baseline that hands the same geometry,
// already in pixels, straight to SDL_RenderGeometry on the same offscreen
// renderer: 4,000 coloured triangles in 12 draw nodes, 130 sprites of one
// sheet and 20 labels on a 1080 x 1920 target.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchReport.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kTriangles = 4000;
constexpr int kDrawNodes = 12;
constexpr int kSprites = 130;
constexpr int kLabels = 20;
// Side of one square sheet cell in pixels; eight of them in a row make a sheet of 512 x 64.
constexpr int kFrameSize = 64;
constexpr int kFramesInSheet = 8;
const char* const kFont = "fonts/circula.ttf";
constexpr int kPointSize = 48;

/// One batch as SDL receives it.
struct DirectBatch {
  // Null for the triangles, which SDL then fills with the vertex colours alone. The sprites'
  // handle belongs to sheet_ and must not be destroyed through the batch.
  SDL_Texture* texture = nullptr;  // owned when it is a label's
  std::vector<SDL_Vertex> vertices;
};

/// The screen: the scene graph and, for the baseline, the same geometry in
/// pixels grouped into the batches the engine sends.
class Screen {
public:
  // One generator with a fixed seed feeds the three random builders in turn, so changing their
  // order or the number of values one draws moves everything built after it. buildBaseline comes
  // last because it reads the finished nodes.
  Screen() : renderer_(SdlRenderer::createOffscreen(kWidth, kHeight)), root_(Node::create()) {
    FileUtils::instance().setSearchPaths({YULOX_ASSETS_DIR});
    std::mt19937 random(7);
    buildSheet();
    buildDrawNodes(random);
    buildSprites(random);
    buildLabels(random);
    buildBaseline();
  }
  // Label textures go first, while their renderer still exists. Dropping the root and then
  // draining the pool releases the scene graph before the members, and with them the renderer, are
  // destroyed.
  ~Screen() {
    for (DirectBatch& batch : labelBatches_) SDL_DestroyTexture(batch.texture);
    root_.reset();
    AutoreleasePool::instance().drain();
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Both draw methods use the renderer without testing it, so callers must check this first; the
  // constructor finishes even when no renderer could be made.
  [[nodiscard]] bool ready() const { return renderer_ != nullptr && sheet_; }

  void drawThroughTheEngine() {
    renderer_->beginFrame(Color3B{63, 65, 68});
    root_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
  }

  void drawDirectly() {
    // Uses the clear colour of drawThroughTheEngine and submits triangles, sprites and labels in
    // the order in which they were added to the root, so both paths cover the same pixels in the
    // same order.
    SDL_Renderer* sdl = renderer_->getSdlRenderer();
    SDL_SetRenderDrawColor(sdl, 63, 65, 68, 255);
    SDL_RenderClear(sdl);
    submit(trianglesBatch_);
    submit(spritesBatch_);
    for (const DirectBatch& batch : labelBatches_) submit(batch);
    // SDL may only queue the geometry until now; presenting flushes the queue, so the measured
    // frame includes the drawing itself.
    SDL_RenderPresent(sdl);
  }

private:
  void submit(const DirectBatch& batch) {
    // Without an index list SDL takes every three vertices as one triangle, so a batch must hold
    // whole triangles.
    SDL_RenderGeometry(renderer_->getSdlRenderer(), batch.texture, batch.vertices.data(),
                       static_cast<int>(batch.vertices.size()), nullptr, 0);
  }

  void buildSheet() {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, kFrameSize * kFramesInSheet, kFrameSize, 32,
                                                         SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < kFramesInSheet; ++i) {
      // Leaves a border of 4 pixels unfilled around each cell: cell 3 spans x = 192 to 255 and is
      // filled from 196 to 251. The green channel, 30 * i, reaches 210 at most and fits a byte.
      const SDL_Rect cell{i * kFrameSize + 4, 4, kFrameSize - 8, kFrameSize - 8};
      SDL_FillRect(pixels, &cell, SDL_MapRGBA(pixels->format, 255, static_cast<Uint8>(30 * i), 255, 255));
    }
    sheet_ = Texture::createFromSurface(pixels);
  }

  void buildDrawNodes(std::mt19937& random) {
    std::uniform_real_distribution<float> x(0.0f, 960.0f);
    std::uniform_real_distribution<float> y(0.0f, 1706.0f);
    std::uniform_real_distribution<float> offset(-30.0f, 30.0f);
    std::uniform_real_distribution<float> channel(0.0f, 1.0f);
    for (int n = 0; n < kDrawNodes; ++n) {
      DrawNode* node = DrawNode::create(2);
      // Spreads the remainder over the first nodes: 4,000 / 12 is 333 with 4 left, so four nodes
      // get 334 triangles and eight get 333, again 4,000 in all.
      const int count = kTriangles / kDrawNodes + (n < kTriangles % kDrawNodes ? 1 : 0);
      for (int t = 0; t < count; ++t) {
        const Vec2 p{x(random), y(random)};
        // The other two corners lie at most 30 units from p along each axis, so the triangles stay
        // small and the load is many vertices rather than large fills.
        node->drawTriangle(p, p + Vec2{offset(random), offset(random)},
                           p + Vec2{offset(random), offset(random)},
                           Color4F{channel(random), channel(random), channel(random), 1.0f});
      }
      // A different rotation for each node means the vertices cannot be passed on as stored; each
      // node's own transform has to be applied.
      node->setRotation(static_cast<float>(n));
      root_->addChild(node);
      drawNodes_.push_back(node);
    }
  }

  void buildSprites(std::mt19937& random) {
    std::uniform_real_distribution<float> x(0.0f, 960.0f);
    std::uniform_real_distribution<float> y(0.0f, 1706.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    std::uniform_int_distribution<int> frame(0, kFramesInSheet - 1);
    for (int i = 0; i < kSprites; ++i) {
      // Picks one cell of the sheet: frame 5 starts at x = 320. All sprites share the one texture,
      // which lets the baseline send them as a single batch.
      const Rect rect{static_cast<float>(frame(random) * kFrameSize), 0, kFrameSize, kFrameSize};
      Sprite* sprite = Sprite::createWithSpriteFrame(
          SpriteFrame::create(sheet_.get(), rect, Vec2{}, Size{kFrameSize, kFrameSize}));
      sprite->setPosition(x(random), y(random));
      sprite->setRotation(angle(random));
      sprite->setScale(1.5f);
      sprite->setColor(Color3B{200, 120, 40});
      root_->addChild(sprite);
      sprites_.push_back(sprite);
    }
  }

  void buildLabels(std::mt19937& random) {
    std::uniform_real_distribution<float> x(200.0f, 760.0f);
    std::uniform_real_distribution<float> y(100.0f, 1600.0f);
    for (int i = 0; i < kLabels; ++i) {
      Label* label = Label::createWithTTF("stage " + std::to_string(i + 1), kFont, kPointSize);
      label->setPosition(x(random), y(random));
      root_->addChild(label);
      labels_.push_back(label);
    }
  }

  /// The same geometry in pixels, built once: what a hand-written SDL program
  /// would keep ready for a static screen.
  void buildBaseline() {
    // Without a renderer or sheet the batches stay empty, and ready() keeps the benchmarks from
    // drawing them.
    if (!ready()) return;
    drawThroughTheEngine();  // uploads the sheet, as the baseline's upload below
    SDL_Renderer* sdl = renderer_->getSdlRenderer();
    const float scale = static_cast<float>(kWidth) / kDesignWidth;
    // Scales to pixels and turns the y axis over, since the scene counts y upwards and SDL
    // downwards: y = 0 lands on 1920, the bottom edge, and at a scale of 1.125 y = 800 lands on
    // 1020.
    const AffineTransform toPixels{scale, 0, 0, -scale, 0, static_cast<float>(kHeight)};
    const auto append = [&](DirectBatch& batch, const Vertex& v, const AffineTransform& nodeToWorld) {
      // The right-hand transform applies first: from the node to the world, then from the world to
      // pixels. Texture coordinates pass through unchanged.
      const Vec2 p = (toPixels * nodeToWorld).apply(v.position);
      batch.vertices.push_back(
          SDL_Vertex{{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.texCoord.x, v.texCoord.y}});
    };
    for (DrawNode* node : drawNodes_) {
      // Takes the vertices from the nodes instead of drawing random numbers again, so the baseline
      // cannot drift from what the engine shows.
      for (const Vertex& v : node->getVertices()) append(trianglesBatch_, v, node->getNodeToWorldTransform());
    }
    spritesBatch_.texture = sheet_->handleFor(sdl);
    for (Sprite* sprite : sprites_) {
      const SpriteFrame* frame = sprite->getSpriteFrame();
      // The sprite's colour and opacity are worked into the vertex colours here, so the direct
      // path needs no tint on the texture.
      const auto quad = makeQuad(frame->getImageArea(), frame->getTexRect(),
                                 modulate(Color4B{}, sprite->getColor(), sprite->getOpacity()));
      for (const Vertex& v : quad) append(spritesBatch_, v, sprite->getNodeToWorldTransform());
    }
    // The font is opened at its size on the target, so the text is not stretched when drawn: 48
    // points at a scale of 1.125 become 54 pixels.
    const int pixelSize = static_cast<int>(std::lround(kPointSize * scale));
    TTF_Font* font = FontCache::instance().getFont(kFont, pixelSize);
    for (Label* label : labels_) {
      DirectBatch batch;
      SDL_Surface* text = font != nullptr ? TTF_RenderUTF8_Blended(font, label->getString().c_str(),
                                                                   SDL_Color{255, 255, 255, 255})
                                          : nullptr;
      // A label whose text could not be rendered gets no batch, so the baseline then draws one
      // label fewer.
      if (text == nullptr) continue;
      batch.texture = SDL_CreateTextureFromSurface(sdl, text);
      SDL_SetTextureBlendMode(batch.texture, SDL_BLENDMODE_BLEND);
      // Back from pixels to scene units, because append multiplies by the scale again: 108 pixels
      // at 1.125 are 96 units. The surface's size must be read before it is freed below.
      const Size size{static_cast<float>(text->w) / scale, static_cast<float>(text->h) / scale};
      SDL_FreeSurface(text);
      const Size content = label->getContentSize();
      // Centres the text in the label's content box: 96 units of text in a width of 100 start at
      // 2.
      const Rect area{Vec2{(content.width - size.width) * 0.5f, (content.height - size.height) * 0.5f}, size};
      for (const Vertex& v : makeQuad(area, TexRect{0, 0, 1, 1}, Color4B{}))
        append(batch, v, label->getNodeToWorldTransform());
      // DirectBatch has no destructor, so moving it only copies the texture pointer; the
      // destructor of Screen destroys each texture once, through this vector.
      labelBatches_.push_back(std::move(batch));
    }
  }

  // Declared first and so destroyed last, after the sheet and the nodes that are drawn with it.
  std::unique_ptr<SdlRenderer> renderer_;
  RefPtr<Node> root_;
  RefPtr<Texture> sheet_;
  // The three lists of plain pointers own nothing; the nodes live as children of root_ and the
  // pointers are valid only as long as it holds them.
  std::vector<DrawNode*> drawNodes_;
  std::vector<Sprite*> sprites_;
  std::vector<Label*> labels_;
  DirectBatch trianglesBatch_;
  DirectBatch spritesBatch_;
  std::vector<DirectBatch> labelBatches_;
};

}  // namespace

namespace {

// Built on the first call, which is the ready() check ahead of a timed loop, so the set-up is not
// measured. Both benchmarks share this one screen and therefore the same geometry.
Screen& screen() {
  static Screen instance;
  return instance;
}

void throughTheEngine(benchmark::State& state) {
  if (!screen().ready()) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  for (auto _ : state) screen().drawThroughTheEngine();
}

void directBaseline(benchmark::State& state) {
  if (!screen().ready()) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  for (auto _ : state) screen().drawDirectly();
}

BENCHMARK(throughTheEngine)
    ->Name("render/frame_through_engine")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(directBaseline)->Name("render/frame_direct_baseline")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchResults results = bench::runAndReport(argc, argv);
  const double engine = results.time("render/frame_through_engine");   // milliseconds a frame
  const double direct = results.time("render/frame_direct_baseline");  // milliseconds a frame
  // Both times must be positive: this keeps the division below from a zero divisor and prints no
  // ratio when either measurement is absent.
  if (engine > 0.0 && direct > 0.0) {
    std::printf(
        "frame through the engine: %.2f ms, direct SDL_RenderGeometry: %.2f ms, ratio %.2f (goal <= 1.3)\n",
        engine, direct, engine / direct);
  }
  return 0;
}
