/*
 * Reads one level file for the tools by making its folder the search path, then parsing its bare
 * name with a fresh reader.
 */
#include "level/LevelFileRead.h"

#include <filesystem>

#include "engine/platform/FileUtils.h"

LevelFileRead readLevelFileAt(const std::string& path, LevelReadListener* listener) {
  const std::filesystem::path file(path);
  const std::filesystem::path folder = file.parent_path();
  engine::FileUtils::instance().setSearchPaths({folder.empty() ? std::string(".") : folder.string()});

  LevelFileRead result;
  result.reader = MapReader::createEmpty();
  result.reader->setReadListener(listener);
  result.ok = result.reader->parseXMLFile(file.filename().string());
  // The reader is reference counted and can outlive the listener, so it must not keep the pointer.
  result.reader->setReadListener(nullptr);
  if (!result.ok) {
    result.error = result.reader->getParseError();
    result.error.file = path;
  }
  return result;
}
