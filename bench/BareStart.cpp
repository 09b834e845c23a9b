// The baselines of bench_start: a bare SDL program that does what any game on
// SDL must do before its first screen, then prints one line and exits.
//
//   bench_bare_start ASSETS_DIR           an offscreen software renderer of
//       the headless size, the three sprite sheets decoded and made textures,
//       the font opened.
//   bench_bare_start --window ASSETS_DIR  a window of the game's default size
//       (nine tenths of the usable display height, 9:16) with the renderer
//       kind the game asks for (accelerated with vsync, else software), the
//       same sheets made textures and font opened, one cleared frame
//       presented. Exit status 3 when there is no display to open it on.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr std::array<const char*, 3> kSheets = {"sheet_ui.png", "sheet_ui2.png", "sheet_particles.png"};
constexpr const char* kFont = "fonts/circula.ttf";
constexpr int kBootLabelPoints = 72;  // the boot label, at width / 960 pixels a point
constexpr int kNoDisplay = 3;

/// The game's default window: 9:16 at nine tenths of the usable height, narrowed to the usable width.
SDL_Rect defaultWindow() {
  SDL_Rect usable{0, 0, 540, 960};
  (void)SDL_GetDisplayUsableBounds(0, &usable);
  float height = static_cast<float>(usable.h) * 0.9f;
  float width = height * 9.0f / 16.0f;
  if (width > static_cast<float>(usable.w)) {
    width = static_cast<float>(usable.w);
    height = width * 16.0f / 9.0f;
  }
  return {0, 0, std::max(1, static_cast<int>(std::floor(width))),
          std::max(1, static_cast<int>(std::floor(height)))};
}

/// SDL's drivers that show nothing.
bool isInvisible(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

}  // namespace

int main(int argc, char** argv) {
  const bool windowed = argc == 3 && std::string_view(argv[1]) == "--window";
  if (argc != 2 && !windowed) {
    std::fprintf(stderr, "usage: bench_bare_start [--window] ASSETS_DIR\n");
    return 2;
  }
  const std::string assets = argv[argc - 1];
  SDL_Surface* target = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int fontPixels = kBootLabelPoints * kWidth / 960;
  if (windowed) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_GetCurrentVideoDriver() == nullptr ||
        isInvisible(SDL_GetCurrentVideoDriver())) {
      std::fprintf(stderr, "bench_bare_start: no display\n");
      return kNoDisplay;
    }
    const SDL_Rect size = defaultWindow();
    window = SDL_CreateWindow("bench_bare_start", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                              size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window != nullptr) {
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    fontPixels = kBootLabelPoints * size.w / 960;
  } else {
    target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
  }
  if (renderer == nullptr || TTF_Init() != 0) {
    std::fprintf(stderr, "bench_bare_start: %s\n", SDL_GetError());
    return 1;
  }
  std::array<SDL_Texture*, kSheets.size()> textures{};
  for (std::size_t i = 0; i < kSheets.size(); ++i) {
    SDL_Surface* pixels = IMG_Load((assets + "/" + kSheets[i]).c_str());
    textures[i] = pixels != nullptr ? SDL_CreateTextureFromSurface(renderer, pixels) : nullptr;
    SDL_FreeSurface(pixels);
    if (textures[i] == nullptr) {
      std::fprintf(stderr, "bench_bare_start: %s: %s\n", kSheets[i], SDL_GetError());
      return 1;
    }
  }
  TTF_Font* font = TTF_OpenFont((assets + "/" + kFont).c_str(), std::max(1, fontPixels));
  if (font == nullptr) {
    std::fprintf(stderr, "bench_bare_start: %s\n", TTF_GetError());
    return 1;
  }
  if (windowed) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  std::puts("{\"scene\":\"ready\"}");
  std::fflush(stdout);

  TTF_CloseFont(font);
  TTF_Quit();
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_FreeSurface(target);
  SDL_Quit();
  return 0;
}
