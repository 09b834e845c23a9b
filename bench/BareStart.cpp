// The baseline of bench_start: a bare SDL program that does what any game on
// SDL must do before its first screen — an offscreen software renderer of the
// headless size, the three sprite sheets decoded and made textures, the font
// opened — then prints one line and exits.
//
//   bench_bare_start ASSETS_DIR
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr std::array<const char*, 3> kSheets = {"sheet_ui.png", "sheet_ui2.png", "sheet_particles.png"};
constexpr const char* kFont = "fonts/circula.ttf";
constexpr int kFontPixels = 81;  // the boot label: 72 points at 1080 / 960 pixels a point

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_bare_start ASSETS_DIR\n");
    return 2;
  }
  const std::string assets = argv[1];
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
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
  TTF_Font* font = TTF_OpenFont((assets + "/" + kFont).c_str(), kFontPixels);
  if (font == nullptr) {
    std::fprintf(stderr, "bench_bare_start: %s\n", TTF_GetError());
    return 1;
  }
  std::puts("{\"scene\":\"ready\"}");
  std::fflush(stdout);

  TTF_CloseFont(font);
  TTF_Quit();
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  SDL_Quit();
  return 0;
}
