/*
 * Scans the arguments for a level tool option and runs the first one found, ignoring whatever
 * follows its file; with none, the caller gets nullopt.
 */
#include "level/LevelTool.h"

#include <cstring>
#include <ostream>

#include "engine/base/Ref.h"
#include "engine/platform/AudioEngine.h"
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
    // Frees the autoreleased reader. It has to come after the tool returns, when its own
    // references are gone.
    engine::AutoreleasePool::instance().drain();  // no frame loop runs to do it
    return exitCode;
  }
  return std::nullopt;
}
