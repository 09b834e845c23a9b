#include "level/LevelTool.h"

#include <cstring>
#include <filesystem>
#include <ostream>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "level/LevelCheck.h"
#include "level/LevelDump.h"

std::optional<int> runLevelTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
  for (int i = 1; i < argc; ++i) {
    const bool dump = std::strcmp(argv[i], "--dump-levels") == 0;
    const bool check = std::strcmp(argv[i], "--check-levels") == 0;
    if (!dump && !check) continue;
    if (i + 1 >= argc) {
      err << "yulox: " << argv[i] << " needs a level file\n";
      return 2;
    }
    engine::AudioEngine::setSilent(true);  // the reader preloads sounds; a tool plays none
    const int exitCode = dump ? dumpLevels(argv[i + 1], out) : checkLevels(argv[i + 1], out);
    engine::AutoreleasePool::instance().drain();  // no frame loop runs to do it
    return exitCode;
  }
  return std::nullopt;
}

LevelFileRead readLevelFileAt(const std::string& path, LevelReadListener* listener) {
  const std::filesystem::path file(path);
  const std::filesystem::path folder = file.parent_path();
  engine::FileUtils::instance().setSearchPaths({folder.empty() ? std::string(".") : folder.string()});

  LevelFileRead result;
  result.reader = MapReader::createEmpty();
  result.reader->setReadListener(listener);
  result.ok = result.reader->parseXMLFile(file.filename().string());
  result.reader->setReadListener(nullptr);
  if (!result.ok) {
    result.error = result.reader->getParseError();
    result.error.file = path;
  }
  return result;
}
