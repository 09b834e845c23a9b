// png_probe FILE [X Y]...: prints the size of a PNG and the colour of pixels,
// for end-to-end tests that check screenshots with plain text.
//
//   $ png_probe shot.png 0 0 540 960
//   shot.png 1080x1920
//   shot.png 0,0 rgb 54 56 59
//   shot.png 540,960 rgb 255 255 255
//
// Pixel coordinates count from the top-left corner, y down (image rows).
// Exit status 1 (with a message) for an unreadable file, bad coordinates or a
// pixel outside the image.

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace {

std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

int probe(int argc, char** argv) {
  const char* file = argv[1];
  const engine::RefPtr<engine::Texture> image(engine::Texture::createFromFile(file));
  if (!image) return 1;
  std::printf("%s %dx%d\n", file, image->getPixelsWide(), image->getPixelsHigh());
  for (int i = 2; i + 1 < argc; i += 2) {
    const auto x = parseInt(argv[i]);
    const auto y = parseInt(argv[i + 1]);
    if (!x || !y || *x < 0 || *y < 0 || *x >= image->getPixelsWide() || *y >= image->getPixelsHigh()) {
      std::fprintf(stderr, "png_probe: no pixel '%s,%s' in %s\n", argv[i], argv[i + 1], file);
      return 1;
    }
    const engine::Color4B pixel = image->getPixel(*x, *y);
    std::printf("%s %d,%d rgb %d %d %d\n", file, *x, *y, pixel.r, pixel.g, pixel.b);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: png_probe FILE [X Y]...\n");
    return 1;
  }
  const int status = probe(argc, argv);
  engine::AutoreleasePool::instance().drain();
  return status;
}
