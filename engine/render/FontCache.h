#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace engine {

/// Open TrueType fonts by file name and pixel size.
class FontCache {
public:
  static FontCache& instance();
  ~FontCache();

  /// The font file `name` (found through FileUtils) opened at `pixelSize`
  /// pixels, owned by the cache; with `outlinePixels` > 0 a second instance
  /// that renders each glyph's outline of that width. nullptr, with one
  /// "render:" message per name and size, when it cannot be opened.
  [[nodiscard]] TTF_Font* getFont(const std::string& name, int pixelSize, int outlinePixels = 0);
  /// Closes every font.
  void removeAllFonts();

private:
  FontCache() = default;
  [[nodiscard]] TTF_Font* openFont(const std::string& name, int pixelSize);

  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;  // nullptr marks a failed open
  std::set<std::string> reportedMissing_;  // font names found missing, reported once each
};

}  // namespace engine
