#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Finds the app's files. Names are looked up in the search paths, in order
/// (the assets folder first). A name is relative: absolute names, names with a
/// ".." component and empty names are refused, so outside input never leaves
/// the search paths.
class FileUtils {
public:
  static FileUtils& instance();

  /// Replaces the search paths (folders, tried in order).
  void setSearchPaths(std::vector<std::string> paths);
  [[nodiscard]] const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
  /// The full path of the first existing regular file `name` in the search
  /// paths, or "" when there is none or the name is refused.
  [[nodiscard]] std::string fullPathForFilename(const std::string& name) const;
  [[nodiscard]] bool isFileExist(const std::string& name) const;
  /// The whole file at `fullPath`, or nullopt (with one "files:" message on stderr).
  [[nodiscard]] std::optional<std::string> readFile(const std::string& fullPath) const;

  /// True for a name the search may use: relative, not empty, no ".." component.
  [[nodiscard]] static bool isSafeName(const std::string& name);
  /// The whole file at `path`, or nullopt; prints nothing.
  [[nodiscard]] static std::optional<std::string> readFileQuietly(const std::string& path);

private:
  std::vector<std::string> searchPaths_;
};

}  // namespace engine
