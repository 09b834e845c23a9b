/*
 * Resolves relative names against an ordered list of folders and reads whole files into strings.
 * Lookups pass through isSafeName() first, while the two read functions take a path as given and
 * apply no such check.
 */
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

FileUtils& FileUtils::instance() {
  static FileUtils files;
  return files;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
  searchPaths_ = std::move(paths);
}

bool FileUtils::isSafeName(const std::string& name) {
  if (name.empty()) {
    return false;
  }
  const fs::path path(name);
  if (path.is_absolute() || path.has_root_path()) {
    return false;
  }
  // Compares whole components, so "a/../b" is refused but "a..b" passes.
  for (const auto& component : path) {
    if (component == "..") {
      return false;
    }
  }
  return true;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (!isSafeName(name)) {
    return {};
  }
  for (const auto& folder : searchPaths_) {
    const fs::path candidate = fs::path(folder) / name;
    // With an error code the test does not throw; a folder that is missing or cannot be examined
    // just moves the search on.
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) {
      return candidate.string();
    }
  }
  return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
  return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileUtils::readFileQuietly(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return std::nullopt;
  }
  std::string contents;
  char buffer[65536];
  std::size_t count = 0;
  // fread returns 0 both at the end and on an error, so ferror decides afterwards, before fclose
  // invalidates the stream. A partly read file yields nullopt.
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    contents.append(buffer, count);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? std::nullopt : std::optional<std::string>(std::move(contents));
}

std::optional<std::string> FileUtils::readFile(const std::string& fullPath) const {
  auto contents = readFileQuietly(fullPath);
  if (!contents) {
    std::fprintf(stderr, "files: cannot read %s\n", fullPath.c_str());
  }
  return contents;
}

}  // namespace engine
